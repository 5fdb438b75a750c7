/*
 * Turns run records into an HTML page. ReportPage drops the runs with an error, groups the rest
 * with Summarize, and joins two SVG charts and the text table into one template. WinRateChart
 * works on the groups, PlayTimeChart on the single records. Both share the layout constants and
 * ModeColour, and both escape the level and mode names they print, so their output goes into the
 * page as it is.
 */
#include "content/simulation/report_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/simulation/run_summary.h"

namespace Shadehold::Simulation {
namespace {

// Text for HTML content and attribute values.
std::string Escape(std::string_view text) {
    std::string out;
    // Each input character is looked at once, so the ampersand of an inserted entity is not
    // escaped a second time.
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
    // Moves a channel towards white by the share in pale. Skill 1 gives pale 0 and the full hide
    // blue 43, 108, 176; skill 0 gives 0.55 and 159, 188, 219 after truncation.
    auto mix = [pale](int channel) { return int(channel + (255 - channel) * pale); };
    return mode == "hide" ? fmt::format("rgb({},{},{})", mix(43), mix(108), mix(176))
                          : fmt::format("rgb({},{},{})", mix(217), mix(119), mix(38));
}

// Layout in SVG units, shared by both charts. SVG's y grows downwards, so the baseline is at Top +
// ChartHeight = 240 and a bar starts at 240 minus its height.
constexpr double ChartHeight = 220;
constexpr double Top = 20;
constexpr double Left = 50;
constexpr double BarWidth = 14;
constexpr double GroupGap = 18;

std::string WinRateChart(const std::vector<GroupSummary>& groups) {
    std::vector<std::string> levels;
    for (const GroupSummary& g : groups) {
        // Levels keep the order in which the groups first name them, which is sorted order for
        // groups made by Summarize.
        if (std::find(levels.begin(), levels.end(), g.levelId) == levels.end()) {
            levels.push_back(g.levelId);
        }
    }
    std::string bars;
    double x = Left + GroupGap / 2;
    for (const std::string& level : levels) {
        const double groupStart = x;
        for (const GroupSummary& g : groups) {
            if (g.levelId != level) continue;
            // Failed runs count neither as wins nor as losses, for the bar and for its interval
            // alike.
            const int played = g.runs - g.failed;
            const double rate = g.WinRate();
            const Interval ci = WinRateInterval(g.wins, played);
            // A rate of 0.75 gives a height of 165, so the bar's top is at y = 75.
            const double height = rate * ChartHeight;
            const double centre = x + BarWidth / 2;
            bars += fmt::format(
                "<rect class=\"win-bar\" data-level=\"{}\" data-mode=\"{}\" data-skill=\"{}\" "
                "x=\"{:.1f}\" y=\"{:.1f}\" width=\"{}\" height=\"{:.1f}\" fill=\"{}\">"
                "<title>{} {} skill {}: {} of {} won ({:.0f} %, 95 % CI {:.0f} to {:.0f} %)"
                "</title></rect>\n",
                Escape(g.levelId), Escape(g.mode), g.skill, x, Top + ChartHeight - height, BarWidth,
                height, ModeColour(g.mode, g.skill), Escape(g.levelId), Escape(g.mode), g.skill,
                g.wins, played, 100 * rate, 100 * ci.low, 100 * ci.high);
            // The low bound gets the larger y, because it sits nearer the baseline.
            const double yLow = Top + ChartHeight * (1 - ci.low);
            const double yHigh = Top + ChartHeight * (1 - ci.high);
            // One path draws the whole error bar: the vertical line from the low to the high
            // bound, then a cap 8 units wide at each end. The numbered arguments let both y values
            // be used twice.
            bars += fmt::format(
                "<path class=\"ci\" d=\"M{0:.1f} {1:.1f}V{2:.1f}M{3:.1f} {1:.1f}H{4:.1f}M{3:.1f} "
                "{2:.1f}H{4:.1f}\"/>\n",
                centre, yLow, yHigh, centre - 4, centre + 4);
            x += BarWidth + 2;
        }
        // By now x has passed the group's last bar, so the midpoint puts the label under the
        // group. Two bars starting at 59 move x to 91 and the label to 75.
        bars += fmt::format("<text class=\"label\" x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
                            (groupStart + x) / 2, Top + ChartHeight + 16, Escape(level));
        x += GroupGap;
    }
    std::string axis;
    // Built after the bars because the grid lines reach to the final x, yet placed before them in
    // the SVG so that the bars are drawn on top.
    for (int percent = 0; percent <= 100; percent += 25) {
        const double y = Top + ChartHeight * (1 - percent / 100.0);
        axis += fmt::format(
            "<line class=\"grid\" x1=\"{}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>"
            "<text class=\"tick\" x=\"{}\" y=\"{:.1f}\">{} %</text>\n",
            Left, y, x, y, Left - 6, y + 4, percent);
    }
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" "
        "role=\"img\" aria-label=\"win rate per level, mode and skill\">\n{}{}</svg>\n",
        x + 10, Top + ChartHeight + 30, axis, bars);
}

std::string PlayTimeChart(const std::vector<RunRecord>& records) {
    constexpr int Bins = 24;
    // Starting from 1 keeps the bin width at 1 s or more, so the division below is defined even
    // with no records or with times that are all zero.
    double longest = 1;
    std::set<std::string> modes;
    for (const RunRecord& r : records) {
        longest = std::max(longest, r.playTimeS);
        modes.insert(r.mode);
    }
    // Whole seconds, rounded up so that the bins reach the longest time: 100 s over 24 bins gives
    // 5 s each, covering 120 s.
    const double binWidth = std::ceil(longest / Bins);
    std::string bars;
    int modeIndex = 0;
    const double width = 22;
    for (const std::string& mode : modes) {
        std::vector<int> counts(Bins, 0);
        int total = 0;
        for (const RunRecord& r : records) {
            if (r.mode != mode) continue;
            // The longest time can fall exactly on the upper edge, as 240 s does with 10 s bins:
            // index 24 is pulled back into the last bin, 23.
            counts[size_t(std::min(Bins - 1, int(r.playTimeS / binWidth)))] += 1;
            ++total;
        }
        // Each mode is scaled to its own fullest bin, so heights show the shape of a distribution
        // and cannot be compared between modes; the tooltip has the counts.
        const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
        for (int b = 0; b < Bins; ++b) {
            const double height = ChartHeight * counts[size_t(b)] / most;
            // Each mode takes half of a bin's width, which leaves room for two side by side. Bin 3
            // of the second mode starts at 50 + 66 + 11 = 127.
            const double x = Left + b * width + modeIndex * (width / 2);
            bars += fmt::format(
                "<rect class=\"time-bar\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
                "height=\"{:.1f}\" fill=\"{}\"><title>{}: {} of {} runs took {:.0f} to {:.0f} s"
                "</title></rect>\n",
                x, Top + ChartHeight - height, width / 2 - 1, height, ModeColour(mode, 1),
                Escape(mode), counts[size_t(b)], total, b * binWidth, (b + 1) * binWidth);
        }
        ++modeIndex;
    }
    std::string axis;
    // Labels mark bin edges, not bins, so the loop includes Bins itself to label the right end.
    for (int b = 0; b <= Bins; b += 4) {
        axis += fmt::format("<text class=\"tick-x\" x=\"{:.1f}\" y=\"{:.1f}\">{:.0f} s</text>\n",
                            Left + b * width, Top + ChartHeight + 16, b * binWidth);
    }
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" "
        "role=\"img\" aria-label=\"play time distribution per mode\">\n"
        "<line class=\"grid\" x1=\"{}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>\n{}{}</svg>\n",
        Left + Bins * width + 40, Top + ChartHeight + 30, Left, Top + ChartHeight,
        Left + Bins * width, Top + ChartHeight, axis, bars);
}

}  // namespace

std::string ReportPage(const std::vector<RunRecord>& records) {
    std::vector<RunRecord> played;
    for (const RunRecord& r : records) {
        // Filtering first means that the run count, both charts and the table all cover the same
        // runs.
        if (r.error.empty()) played.push_back(r);
    }
    const std::vector<GroupSummary> groups = Summarize(played);
    // Doubled braces in the style block are fmt's escape for literal ones; a single brace there
    // would be read as a placeholder.
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Shadehold balance report</title>\n<style>\n"
        "body{{font-family:sans-serif;margin:2em;color:#222}}\n"
        "svg{{display:block;margin:1em 0}}\n"
        ".grid{{stroke:#ccc;stroke-width:1}}\n.ci{{stroke:#222;stroke-width:1.5;fill:none}}\n"
        ".tick{{font-size:11px;text-anchor:end}}\n.tick-x,.label{{font-size:11px;"
        "text-anchor:middle}}\n"
        "pre{{background:#f4f4f4;padding:1em}}\n</style>\n</head>\n<body>\n"
        "<h1>Balance report</h1>\n<p>{} runs. Bars: win rate per level, mode (blue hide, orange "
        "seek) and skill (paler is lower), with 95 % confidence intervals.</p>\n"
        "<h2>Win rate</h2>\n{}<h2>Play time</h2>\n{}<h2>Table</h2>\n<pre>{}</pre>\n"
        "</body>\n</html>\n",
        played.size(), WinRateChart(groups), PlayTimeChart(played), Escape(FormatTable(groups)));
}

}  // namespace Shadehold::Simulation
