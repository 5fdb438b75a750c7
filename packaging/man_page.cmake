# Writes the manual page from the program's own help, so the two never disagree:
#
#     cmake -DEXECUTABLE=shadehold -DOUTPUT=shadehold.6 -DVERSION=0.1.0 -P man_page.cmake
#
# The page holds `shadehold --help` and, for each subcommand it lists, `shadehold SUB --help`.

foreach(required EXECUTABLE OUTPUT VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "man_page.cmake needs -D${required}=...")
  endif()
endforeach()

function(help_text out)
  execute_process(COMMAND "${EXECUTABLE}" ${ARGN} --help
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} ${ARGN} --help failed (${status}): ${errors}")
  endif()
  # The usage line names the program as it was started: the page names it as installed.
  string(REPLACE "${EXECUTABLE}" "shadehold" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as roff: backslashes doubled, a line's leading dot or quote kept literal, and
# every line kept as it is (no filling), so the option tables stay aligned.
function(as_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

help_text(main)
# The subcommands are the indented names under "Subcommands:" (upper case in older CLI11).
set(subcommands "")
string(REGEX MATCH "(Subcommands|SUBCOMMANDS):\n(.*)" listed "${main}")
string(REPLACE "\n" ";" lines "${CMAKE_MATCH_2}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([a-z][a-z0-9-]*)( |$)")
    list(APPEND subcommands "${CMAKE_MATCH_1}")
  elseif(NOT line MATCHES "^ ")
    break()
  endif()
endforeach()

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page ".TH SHADEHOLD 6 \"${date}\" \"shadehold ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\nshadehold \\- a first\\-person horror hide\\-and\\-seek game\n")
string(APPEND page ".SH SYNOPSIS\n.B shadehold\n[\\fIOPTIONS\\fR] [\\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR]]\n")
string(APPEND page ".SH DESCRIPTION\n")
as_roff("${main}" text)
string(APPEND page "${text}")
if(subcommands)
  string(APPEND page ".SH SUBCOMMANDS\n")
  foreach(sub IN LISTS subcommands)
    help_text(sub_help ${sub})
    as_roff("${sub_help}" text)
    string(APPEND page ".SS ${sub}\n${text}")
  endforeach()
endif()
string(APPEND page ".SH FILES\n.TP\n.I ~/.local/share/shadehold/prefs.sqlite\n"
  "The saved data (see \\fB\\-\\-data\\-dir\\fR).\n.TP\n.I /usr/share/shadehold/assets\n"
  "The game's assets, found beside the executable as \\fI../share/shadehold/assets\\fR.\n")
string(APPEND page ".SH ENVIRONMENT\n.TP\n.B SHADEHOLD_DATA_DIR\nThe saved data's folder.\n"
  ".TP\n.B SHADEHOLD_ASSETS_DIR\nThe assets folder, in place of the installed one.\n"
  ".TP\n.B SHADEHOLD_FONT_DIR\nA folder holding DejaVuSans.ttf and DejaVuSans\\-Bold.ttf, "
  "in place of the fonts fontconfig finds.\n")
file(WRITE "${OUTPUT}" "${page}")
