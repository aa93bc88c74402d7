# SPDX-License-Identifier: MIT
# Bash completion for Linden's programs: linden, linden-import,
# linden-sheet, linden-export, linden-mkdb and linden-gendb. Installed once
# under each program's name, so that bash-completion loads it for whichever comes
# first; it needs nothing of bash-completion itself.

# _linden_complete: completes the options of the program in COMP_WORDS[0],
# the values of its options and its operands (files or directories, in
# the order the program takes them).
_linden_complete() {
  local program=${COMP_WORDS[0]##*/}
  local options values operands
  case $program in
    linden)
      options="--help --version"
      values=""
      operands="dir" ;;
    linden-import)
      options="--verbose --charset= --quiet --help --version"
      values="--charset"
      operands="file dir" ;;
    linden-sheet)
      options="--all --output= --printer --notes --no-notes --format= --utf8
        --gaps --quiet --help --version"
      values="--output -o --format"
      operands="dir" ;;
    linden-export)
      options="--output= --gedcom= --charset= --quiet --events-from-notes --help --version"
      values="--output -o --gedcom --charset"
      operands="dir" ;;
    linden-mkdb)
      options="--force --help --version"
      values=""
      operands="file dir" ;;
    linden-gendb)
      options="--force --help --version"
      values=""
      operands="dir" ;;
    *) return 0 ;;
  esac

  local cur=${COMP_WORDS[COMP_CWORD]} prev="" option=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # The option whose value this is; bash splits --output=FILE at the "=".
  if [[ $cur == "=" ]]; then
    option=$prev
    cur=""
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  else
    option=$prev
  fi

  COMPREPLY=()
  if [[ -n $option && " $values " == *" $option "* ]]; then
    case $option in
      --charset)
        if [[ $program == linden-export ]]; then
          COMPREPLY=($(compgen -W "utf-8 ansel" -- "$cur"))
          return 0
        fi
        COMPREPLY=($(compgen -W "ANSEL UTF-8 ASCII IBMPC CP850 ANSI
          ISO-8859-1 MACINTOSH UTF-16LE UTF-16BE" -- "$cur")) ;;
      --format)
        # The research plan has formats of its own.
        if _linden_has_word --gaps; then
          COMPREPLY=($(compgen -W "text csv" -- "$cur"))
        else
          COMPREPLY=($(compgen -W "cp437 utf8 pdf" -- "$cur"))
        fi ;;
      --gedcom)
        COMPREPLY=($(compgen -W "5.5.1 7.0" -- "$cur")) ;;
      *) _linden_paths -f ;;
    esac
    return 0
  fi

  # Which operand this is: the words before that are no option nor the
  # value of one.
  local i word count=0 ended=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -n $ended || $word == "-" || $word != -* ]]; then
      if [[ $word == "=" ]]; then
        ((i++))
      elif [[ $i -gt 1 && " $values " == *" ${COMP_WORDS[i - 1]} "* ]]; then
        :
      else
        ((count++))
      fi
    elif [[ $word == "--" ]]; then
      ended=yes
    fi
  done

  if [[ -z $ended && $cur == -?* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
  fi
  local kinds=($operands) kind
  if ((count < ${#kinds[@]})); then
    kind=${kinds[count]}
  elif [[ $program == linden ]]; then
    kind=dir  # the words of a directory with blanks in its name
  else
    return 0  # RINs, COUNT and SEED: nothing to offer
  fi
  if [[ $kind == dir ]]; then
    _linden_paths -d
  else
    _linden_paths -f
  fi
}

# _linden_has_word WORD: whether WORD is among the words before the one
# completed, as an option (before any "--").
_linden_has_word() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && return 1
    [[ ${COMP_WORDS[i]} == "$1" ]] && return 0
  done
  return 1
}

# _linden_paths -d|-f: directories, or files and directories, for $cur.
_linden_paths() {
  local IFS=$'\n'
  COMPREPLY=($(compgen "$1" -- "$cur"))
  compopt -o filenames 2>/dev/null
  return 0
}

complete -F _linden_complete linden linden-import linden-sheet linden-export \
  linden-mkdb linden-gendb
