#!/bin/bash
# The bash completion of completion/vell.bash, in bash itself: the completion that
# `complete -p` names for each program, called as bash calls it on a TAB (COMP_WORDS,
# COMP_CWORD), in a folder of map sources, level files and others. Every option of each
# program's --help is offered.
#   bash_completion_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch LEV1.MAP lev2.map LEV3.CTY LEV3.SUB LEV1-MAIN.tmx NOTES.txt
mkdir -p levels images
touch levels/LEV4.MAP

# shellcheck source=/dev/null
source "$source_dir/completion/vell.bash"
wrong=0
fail() {
  echo "$*"
  wrong=$((wrong + 1))
}

for program in vellmake vellview velltiled; do
  registered=$(complete -p "$program" 2>/dev/null)
  [ "$registered" = "complete -F _$program $program" ] ||
    fail "$program: complete -p says '$registered'"
done

# What bash offers for the words of a command line, the last one being completed:
# the candidates, sorted, on one line.
offered() {
  local function
  function=$(complete -p "$1" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local wanted=$1
  shift
  local found
  found=$(offered "$@")
  [ "$found" = "$wanted" ] || fail "'$*': offered '$found', not '$wanted'"
}

# Level names from the map sources, in any case, as typed apart from case; folders.
expect "LEV1 images/ lev2 levels/" vellmake ""
expect "LEV1 lev2 levels/" vellmake l
expect "LEV1 lev2 levels/" vellmake L
expect "levels/LEV4" vellmake levels/
expect "--check" vellmake --ch
expect "--check --color=" vellmake --c
expect "always" vellmake --color = al
expect "always auto never" vellmake --color =
expect "json text" vellmake --format =
expect "images/ levels/" vellmake --all ""
expect "LEV1 lev2 levels/" vellmake --watch L
# vellview: the levels of the map sources and of the level files, each once; a level
# file itself once a dot is typed.
expect "LEV1 LEV3 images/ lev2 levels/" vellview ""
expect "LEV3.CTY LEV3.SUB" vellview LEV3.
expect "1 2 3 main" vellview --area ""
expect "main" vellview -a m
expect "images/ levels/" vellview --png ""
# velltiled: the command, then levels, and for import the maps too.
expect "export import" velltiled ""
expect "LEV1 LEV1-MAIN.tmx" velltiled import LEV1
expect "LEV1" velltiled export LEV1
expect "--dry-run" velltiled import --d
expect "--force" velltiled export --f

# Every option each program's --help lists is offered after "-" (an option that takes
# its value after "=" is offered with the "=").
options_of() {
  "$build/$1" --help | grep -oE '^  (-[A-Za-z](, | )|    --)[A-Za-z-]*' |
    grep -oE -- '--?[A-Za-z][A-Za-z-]*'
}
check_options() {
  local program=$1 option candidates
  shift
  candidates=" $(offered "$@") "
  for option in $(options_of "$program"); do
    case $candidates in
      *" $option "* | *" $option= "*) ;;
      *) fail "$program: $option of --help is not offered after '$*'" ;;
    esac
  done
}
check_options vellmake vellmake -
check_options vellview vellview -
# velltiled's --help lists the options of both commands.
both=" $(offered velltiled export -) $(offered velltiled import -) $(offered velltiled -) "
for option in $(options_of velltiled); do
  case $both in
    *" $option "*) ;;
    *) fail "velltiled: $option of --help is not offered" ;;
  esac
done

echo "$wrong wrong"
[ "$wrong" -eq 0 ]
