/*
 * Builds the page as one text. ReportPage drops the runs with an error, groups the rest with
 * Summarize, and feeds the groups to WinRateChart once per mode and the single runs to
 * PlayTimeChart; each chart returns a complete svg element. The charts share the height and margin
 * constants, and put the axis before the bars because SVG paints later elements on top. Text from
 * the records goes through Escape once, at the point where it enters the markup.
 */
#include "content/simulation/report_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "content/simulation/difficulty_curve.h"
#include "content/simulation/run_summary.h"

namespace Shadehold::Simulation {
namespace {

// Text for HTML content and attribute values.
std::string Escape(std::string_view text) {
    // Never looks at its own output, so the "&" of an inserted entity is not escaped again.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ModeColour(std::string_view mode, double skill) {
    // Hide in blue, seek in orange; the lower the skill, the paler.
    const double pale = 0.55 * (1 - std::clamp(skill, 0.0, 1.0));
    // Moves a channel towards 255 by the share `pale`. At skill 1 the share is 0 and the colour is
    // full; at skill 0 it is 0.55, so 43 becomes 43 + 212 * 0.55, cut to 159.
    auto mix = [pale](int channel) { return int(channel + (255 - channel) * pale); };
    return mode == "hide" ? fmt::format("rgb({},{},{})", mix(43), mix(108), mix(176))
                          : fmt::format("rgb({},{},{})", mix(217), mix(119), mix(38));
}

constexpr double ChartHeight = 220;
constexpr double Top = 24;
constexpr double Left = 50;
constexpr double Right = 10;
// The page's charts stay inside a 1280 px window beside the body's margins; wider screens
// scale them up (viewBox), narrower ones down.
constexpr double PageWidth = 1180;
constexpr double GroupGap = 12;

double YOf(double rate) {
    // SVG's y grows downwards: a rate of 1 lies at 24, 0.5 at 134 and 0 at 244.
    return Top + ChartHeight * (1 - rate);
}

std::string SvgOpen(double width, double height, std::string_view label) {
    // The viewBox repeats the size, so the charts can count in pixels however the page scales the
    // image. The caller adds the closing tag.
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
        "viewBox=\"0 0 {0:.0f} {1:.0f}\" role=\"img\" aria-label=\"{2}\">\n",
        width, height, Escape(label));
}

// One mode's bars: a group per level, a bar per skill over the goal band of its chapter, the
// rate written on the bar and its 95 % interval as a whisker.
std::string WinRateChart(const std::vector<GroupSummary>& groups, std::string_view mode,
                         const std::map<std::string, int>& chapterOf) {
    // Levels keep the order in which the groups bring them; skills are sorted, so the bars of each
    // level run from the lowest skill up.
    std::vector<std::string> levels;
    std::set<double> skills;
    for (const GroupSummary& g : groups) {
        if (g.mode != mode) continue;
        if (std::find(levels.begin(), levels.end(), g.levelId) == levels.end()) {
            levels.push_back(g.levelId);
        }
        skills.insert(g.skill);
    }
    // Leaving here also keeps the two divisions below from dividing by zero: where there is a
    // level, there is at least one skill.
    if (levels.empty()) return {};
    // Ten levels share 1180 - 50 - 10 = 1120 pixels, 112 each; with five, the cap of 150 holds
    // instead of 224.
    const double groupWidth =
        std::min(150.0, (PageWidth - Left - Right) / double(levels.size()));
    // Each skill takes its bar plus 2 pixels. In a group of 112 with four skills, (112 - 12) / 4 -
    // 2 leaves 23 for the bar.
    const double barWidth =
        std::clamp((groupWidth - GroupGap) / double(skills.size()) - 2, 4.0, 40.0);
    std::string bars;
    double x = Left + GroupGap / 2;
    for (const std::string& level : levels) {
        const double groupStart = x;
        const auto chapter = chapterOf.find(level);
        for (const double skill : skills) {
            const auto g = std::find_if(groups.begin(), groups.end(), [&](const GroupSummary& s) {
                return s.levelId == level && s.mode == mode && s.skill == skill;
            });
            if (g != groups.end()) {
                const std::optional<WinRateBand> band =
                    chapter != chapterOf.end() ? GoalBand(chapter->second, skill) : std::nullopt;
                // Drawn before the bar so that it lies behind it, and a pixel wider on both sides
                // so that its edge stays visible.
                if (band) {
                    bars += fmt::format(
                        "<rect class=\"goal-band\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
                        "height=\"{:.1f}\"><title>goal {:.0f} to {:.0f} %</title></rect>\n",
                        x - 1, YOf(band->high), barWidth + 2,
                        ChartHeight * (band->high - band->low), 100 * band->low,
                        100 * band->high);
                }
                const int played = g->runs - g->failed;
                const double rate = g->WinRate();
                const Interval ci = WinRateInterval(g->wins, played);
                const double centre = x + barWidth / 2;
                bars += fmt::format(
                    "<rect class=\"win-bar\" data-level=\"{}\" data-mode=\"{}\" data-skill=\"{}\" "
                    "x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
                    "<title>{} {} skill {}: {} of {} won ({:.0f} %, 95 % CI {:.0f} to {:.0f} %)"
                    "</title></rect>\n",
                    Escape(level), Escape(mode), skill, x, YOf(rate), barWidth,
                    rate * ChartHeight, ModeColour(mode, skill), Escape(level), Escape(mode),
                    skill, g->wins, played, 100 * rate, 100 * ci.low, 100 * ci.high);
                bars += fmt::format(
                    "<path class=\"ci\" d=\"M{0:.1f} {1:.1f}V{2:.1f}M{3:.1f} {1:.1f}H{4:.1f}M{3:.1f} "
                    "{2:.1f}H{4:.1f}\"/>\n",
                    centre, YOf(ci.low), YOf(ci.high), centre - 3, centre + 3);
                // The value sits inside the bar's top, or just above a short bar.
                const bool inside = rate > 0.12;
                // At a rate of 0.12 the bar is 26.4 pixels high; above that there is room for text
                // with its baseline 12 pixels below the top.
                bars += fmt::format(
                    "<text class=\"value{}\" x=\"{:.1f}\" y=\"{:.1f}\">{:.0f}</text>\n",
                    inside ? " inside" : "", centre, inside ? YOf(rate) + 12 : YOf(rate) - 3,
                    100 * rate);
            }
            // Moves on even when the level has no group for this skill, so the gap keeps every
            // skill in its own place.
            x += barWidth + 2;
        }
        bars += fmt::format("<text class=\"label\" x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
                            (groupStart + x) / 2, Top + ChartHeight + 16, Escape(level));
        x += GroupGap;
    }
    // Built after the bars because the grid lines run to the final `x`.
    std::string axis;
    for (int percent = 0; percent <= 100; percent += 25) {
        const double y = YOf(percent / 100.0);
        axis += fmt::format(
            "<line class=\"grid\" x1=\"{}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>"
            "<text class=\"tick\" x=\"{}\" y=\"{:.1f}\">{} %</text>\n",
            Left, y, x, y, Left - 6, y + 4, percent);
    }
    return SvgOpen(std::min(PageWidth, x + Right), Top + ChartHeight + 30,
                   fmt::format("{} win rate per level and skill", mode)) +
           axis + bars + "</svg>\n";
}

// A round, readable step for a count axis: 1, 2 or 5 times a power of ten.
int CountStep(int most) {
    // Takes the first step that fits at most 5 whole times into `most`: for 23, steps 1 and 2 fit
    // 23 and 11 times, and 5 fits 4 times. The largest int stops at 500000000, before `scale` can
    // overflow.
    for (int scale = 1;; scale *= 10) {
        for (int step : {1, 2, 5}) {
            if (most / (step * scale) <= 5) return step * scale;
        }
    }
}

// Both modes on one count scale, side by side in each play-time bin.
std::string PlayTimeChart(const std::vector<RunRecord>& records) {
    constexpr int Bins = 24;
    double longest = 1;
    std::set<std::string> modes;
    for (const RunRecord& r : records) {
        longest = std::max(longest, r.playTimeS);
        modes.insert(r.mode);
    }
    // Whole seconds, at least one: a longest run of 100 s gives 100 / 24, rounded up to 5.
    const double binWidth = std::ceil(longest / Bins);
    std::map<std::string, std::vector<int>> counts;
    int most = 1;
    for (const RunRecord& r : records) {
        std::vector<int>& bins = counts[r.mode];
        bins.resize(Bins, 0);
        // The longest run can fall on the far edge: 240 s in bins of 10 s would be bin 24, so it
        // goes into 23. `most` spans the modes, which gives them one scale.
        most = std::max(most, ++bins[size_t(std::min(Bins - 1, int(r.playTimeS / binWidth)))]);
    }
    const int step = CountStep(most);
    // Rounds up to a whole step, so 23 with step 5 gives 25 and the axis ends on a labelled line.
    // `most` is at least 1, so `top` is never zero in the divisions below.
    const int top = (most + step - 1) / step * step;
    std::string bars;
    int modeIndex = 0;
    const double width = 22;
    for (const std::string& mode : modes) {
        const std::vector<int>& bins = counts[mode];
        int total = 0;
        for (int n : bins) total += n;
        for (int b = 0; b < Bins; ++b) {
            const double height = ChartHeight * bins[size_t(b)] / top;
            // Each bin is 22 pixels wide; the second mode starts 11 pixels into it, beside the
            // first mode's 10-pixel bar.
            const double x = Left + b * width + modeIndex * (width / 2);
            bars += fmt::format(
                "<rect class=\"time-bar\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
                "height=\"{:.1f}\" fill=\"{}\"><title>{}: {} of {} runs took {:.0f} to {:.0f} s"
                "</title></rect>\n",
                x, Top + ChartHeight - height, width / 2 - 1, height, ModeColour(mode, 1),
                Escape(mode), bins[size_t(b)], total, b * binWidth, (b + 1) * binWidth);
        }
        ++modeIndex;
    }
    std::string axis;
    for (int b = 0; b <= Bins; b += 4) {
        axis += fmt::format("<text class=\"tick-x\" x=\"{:.1f}\" y=\"{:.1f}\">{:.0f} s</text>\n",
                            Left + b * width, Top + ChartHeight + 16, b * binWidth);
    }
    for (int count = 0; count <= top; count += step) {
        const double y = Top + ChartHeight * (1 - double(count) / top);
        axis += fmt::format(
            "<line class=\"grid\" x1=\"{}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>"
            "<text class=\"tick\" x=\"{}\" y=\"{:.1f}\">{}</text>\n",
            Left, y, Left + Bins * width, y, Left - 6, y + 4, count);
    }
    axis += fmt::format("<text class=\"tick\" x=\"{}\" y=\"{}\">runs</text>\n", Left - 6,
                        Top - 10);
    return SvgOpen(Left + Bins * width + 40, Top + ChartHeight + 30,
                   "play time distribution per mode, runs per bin") +
           axis + bars + "</svg>\n";
}

}  // namespace

std::string ReportPage(const std::vector<RunRecord>& records,
                       const std::map<std::string, int>& chapterOf) {
    std::vector<RunRecord> played;
    for (const RunRecord& r : records) {
        if (r.error.empty()) played.push_back(r);
    }
    const std::vector<GroupSummary> groups = Summarize(played);
    std::string winRates;
    // The fixed list sets the order; a mode with no runs gets no heading.
    for (const char* mode : {"hide", "seek"}) {
        const std::string chart = WinRateChart(groups, mode, chapterOf);
        if (!chart.empty()) winRates += fmt::format("<h3>{}</h3>\n{}", mode, chart);
    }
    // Doubled braces are literal ones in a fmt string, so the CSS must keep them doubled. The
    // charts go in as markup; the table is plain text and is escaped.
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Shadehold balance report</title>\n<style>\n"
        "body{{font-family:sans-serif;margin:2em;color:#222}}\n"
        "svg{{display:block;margin:1em 0;max-width:100%;height:auto}}\n"
        ".grid{{stroke:#ccc;stroke-width:1}}\n.ci{{stroke:#222;stroke-width:1.5;fill:none}}\n"
        ".goal-band{{fill:#3a3;fill-opacity:.18;stroke:#3a3;stroke-dasharray:3 2}}\n"
        ".tick{{font-size:11px;text-anchor:end}}\n.tick-x,.label{{font-size:11px;"
        "text-anchor:middle}}\n.value{{font-size:10px;text-anchor:middle;fill:#222}}\n"
        ".value.inside{{fill:#fff}}\n"
        "pre{{background:#f4f4f4;padding:1em;overflow-x:auto}}\n</style>\n</head>\n<body>\n"
        "<h1>Balance report</h1>\n<p>{} runs. Bars: win rate per level and skill (paler is "
        "lower; blue hide, orange seek), the value in per cent on each bar, with 95 % "
        "confidence intervals; the dashed green band behind a bar is the goal for its chapter "
        "and skill.</p>\n"
        "<h2>Win rate</h2>\n{}<h2>Play time</h2>\n{}<h2>Table</h2>\n<pre>{}</pre>\n"
        "</body>\n</html>\n",
        played.size(), winRates, PlayTimeChart(played), Escape(FormatTable(groups)));
}

}  // namespace Shadehold::Simulation
