# Bash completion for vellmake, vellview and velltiled: their options, the values of
# the options, and the names of the levels in a folder (LEV1 for LEV1.MAP), from the
# map sources there (and for vellview the level files too). Installed once under each
# program's name, for bash-completion's loading on demand; sourced, it serves all three.

# Adds to COMPREPLY each name of the folder of `cur` whose extension (in any case) is
# one of the upper-case extensions after it, without the extension, and each sub-folder,
# with its slash. Names match `cur` apart from case, as the programs find them.
_vell_names() {
  local cur=$1 folder='' file name extension wanted
  shift
  [[ $cur == */* ]] && folder=${cur%/*}/
  local restore_nullglob
  restore_nullglob=$(shopt -p nullglob)
  shopt -s nullglob
  for file in "$folder"*; do
    if [[ -d $file ]]; then
      name=$file/
    else
      [[ $file == *.* ]] || continue
      extension=${file##*.}
      name=''
      for wanted in "$@"; do
        [[ ${extension^^} == "$wanted" ]] && name=${file%.*}
      done
      [[ -n $name ]] || continue
    fi
    [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
  done
  eval "$restore_nullglob"
  # A folder is gone into, not ended with a blank.
  if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]]; then
    compopt -o nospace 2>/dev/null
  fi
  return 0
}

# Adds the words of `$2` that begin with `$1`.
_vell_words() {
  local word
  for word in $2; do
    [[ $word == "$1"* ]] && COMPREPLY+=("$word")
  done
  # An option that takes its value after "=" is not ended with a blank.
  if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then
    compopt -o nospace 2>/dev/null
  fi
  return 0
}

# Sets `_vell_cur` to the word being completed and `_vell_option` to the option whose
# value it is, if any: "--color=al" comes as the three words "--color", "=" and "al".
_vell_split() {
  _vell_cur=${COMP_WORDS[COMP_CWORD]}
  _vell_option=''
  local prev=''
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $_vell_cur == = ]]; then
    _vell_option=$prev=
    _vell_cur=''
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    _vell_option=${COMP_WORDS[COMP_CWORD - 2]}=
  elif [[ $prev == -* ]]; then
    _vell_option=$prev
  fi
}

_vellmake() {
  COMPREPLY=()
  local _vell_cur _vell_option
  _vell_split
  case $_vell_option in
    --color=) _vell_words "$_vell_cur" "auto always never"; return 0 ;;
    --format=) _vell_words "$_vell_cur" "text json"; return 0 ;;
    -j | --jobs | --jobs=) return 0 ;;
    -o | --path | --path=)
      local file
      while IFS= read -r file; do COMPREPLY+=("$file"); done < <(compgen -f -- "$_vell_cur")
      return 0
      ;;
  esac
  if [[ $_vell_cur == -* ]]; then
    _vell_words "$_vell_cur" "-c --check --format= --werror --list --fix --dry-run --all -j --jobs=
      -w --watch --merge -o --path --lsp --color= -h --help -V --version --"
    return 0
  fi
  # --all takes a folder, --merge map sources by name; the other modes levels.
  local word
  for word in "${COMP_WORDS[@]}"; do
    if [[ $word == --merge ]]; then
      local file
      while IFS= read -r file; do COMPREPLY+=("$file"); done < <(compgen -f -- "$_vell_cur")
      return 0
    fi
    if [[ $word == --all ]]; then
      local folder
      while IFS= read -r folder; do COMPREPLY+=("$folder/"); done \
        < <(compgen -d -- "$_vell_cur")
      compopt -o nospace 2>/dev/null
      return 0
    fi
  done
  _vell_names "$_vell_cur" MAP
}

_vellview() {
  COMPREPLY=()
  local _vell_cur _vell_option
  _vell_split
  case $_vell_option in
    --color=) _vell_words "$_vell_cur" "auto always never"; return 0 ;;
    -a | --area | --area=) _vell_words "$_vell_cur" "main 1 2 3"; return 0 ;;
    -c | --city | --city=) _vell_words "$_vell_cur" "0 1 2 3 4 5 6 7 8 9"; return 0 ;;
    -p | --png | --png=)
      local folder
      while IFS= read -r folder; do COMPREPLY+=("$folder/"); done \
        < <(compgen -d -- "$_vell_cur")
      compopt -o nospace 2>/dev/null
      return 0
      ;;
    -s | --scale | --scale= | --columns | --columns=) return 0 ;;
    --html | --html= | --check-report | --check-report=)
      local file
      while IFS= read -r file; do COMPREPLY+=("$file"); done < <(compgen -f -- "$_vell_cur")
      return 0
      ;;
  esac
  if [[ $_vell_cur == -* ]]; then
    _vell_words "$_vell_cur" "-j --json -m --map -p --png -s --scale -g --grid -c --city -a
      --area --columns -d --diff --html --check-report --color --color= -h --help -V --version
      --"
    return 0
  fi
  # A name with a dot is a level file of its own.
  if [[ ${_vell_cur##*/} == *.* ]]; then
    local file
    while IFS= read -r file; do
      case ${file^^} in *.CTY | *.SUB | *.MOD) COMPREPLY+=("$file") ;; esac
    done < <(compgen -f -- "$_vell_cur")
    return 0
  fi
  _vell_names "$_vell_cur" MAP CTY SUB MOD
  # The same level from its map source and its files is one name.
  if ((${#COMPREPLY[@]} > 1)); then
    local -A seen=()
    local name unique=()
    for name in "${COMPREPLY[@]}"; do
      [[ -n ${seen[${name^^}]+x} ]] && continue
      seen[${name^^}]=1
      unique+=("$name")
    done
    COMPREPLY=("${unique[@]}")
  fi
}

_velltiled() {
  COMPREPLY=()
  local _vell_cur _vell_option
  _vell_split
  if ((COMP_CWORD == 1)); then
    if [[ $_vell_cur == -* ]]; then
      _vell_words "$_vell_cur" "-h --help -V --version"
    else
      _vell_words "$_vell_cur" "export import"
    fi
    return 0
  fi
  case $_vell_option in
    -a | --area | --area=) _vell_words "$_vell_cur" "main 1 2 3"; return 0 ;;
  esac
  if [[ $_vell_cur == -* ]]; then
    case ${COMP_WORDS[1]} in
      export) _vell_words "$_vell_cur" "-a --area -f --force -h --help --" ;;
      import) _vell_words "$_vell_cur" "-a --area -n --dry-run --theirs --ours -h --help --" ;;
    esac
    return 0
  fi
  _vell_names "$_vell_cur" MAP
  if [[ ${COMP_WORDS[1]} == import ]]; then
    local map
    while IFS= read -r map; do
      case ${map,,} in *.tmx | *.tmj | *.world) COMPREPLY+=("$map") ;; esac
    done < <(compgen -f -- "$_vell_cur")
  fi
  return 0
}

complete -F _vellmake vellmake
complete -F _vellview vellview
complete -F _velltiled velltiled
