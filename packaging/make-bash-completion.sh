#!/usr/bin/env bash
# Writes the bash completion of fuzzynav-cli from the program's own --help and each
# command's --help, so that a command or option added to the program is completed too.
#   make-bash-completion.sh PROGRAM OUTPUT
set -euo pipefail
program=$1 output=$2

# The options and positionals of one help text, one per line: NAMES<TAB>KIND<TAB>CHOICES.
# NAMES are the option's spellings ("-h --help"; a positional's name starts with '@'),
# KIND is flag, file, choice or other, CHOICES the values of a {a,b,...} or a|b set. CLI11 writes
# an entry as two blanks, the names joined by commas, one blank and the value's type (a
# flag has none, only perhaps its Excludes:/Needs: notes); two blanks close the column,
# and the description follows there or, when the column is wide, on the next line. A value
# is a file when its type says so (CLI11's file and path checks), or its name or its
# description does ("to FILE", "a design file").
entries_of() {
  awk '
    function flush() {
      if (names == "") return
      kind = "flag"; choices = ""
      if (positional || (type != "" && type !~ /^(Excludes|Needs):/)) {
        kind = "other"
        if (type ~ /FILE|PATH|DIR/ || names ~ /(file|files|out|output|design|import|dir)$/ || text ~ /FILE|[Ff]ile/)
          kind = "file"
        if (match(type, /\{[^}]*\}/)) {
          kind = "choice"; choices = substr(type, RSTART + 1, RLENGTH - 2)
          gsub(/->[^,]*/, "", choices); gsub(/,/, " ", choices)
        } else if (match(type, /^[A-Za-z0-9_.-]+(\|[A-Za-z0-9_.-]+)+/)) {
          kind = "choice"; choices = substr(type, 1, RLENGTH); gsub(/\|/, " ", choices)
        }
      }
      printf "%s%s\t%s\t%s\n", positional ? "@" : "", names, kind, choices
      names = ""
    }
    /^[^ ]/ { flush(); section = $0; next }
    section ~ /^(Options|Positionals):/ && /^  [^ ]/ {
      flush()
      positional = section ~ /^Positionals:/
      column = substr($0, 3); text = column
      sub(/  .*$/, "", column)
      text = substr(text, length(column) + 1); sub(/^ +/, "", text)
      names = column; sub(/ .*$/, "", names); gsub(/,/, " ", names)
      type = index(column, " ") ? substr(column, index(column, " ") + 1) : ""
      next
    }
    /^   / && names != "" && text == "" { text = $0; sub(/^ +/, "", text) }
    END { flush() }'
}

commands=$("$program" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [^ ]/ { print $1 }')
[ -n "$commands" ] || { echo "make-bash-completion.sh: no commands in '$program --help'" >&2; exit 1; }

# One case branch per command ("" before it): its options, what follows each option that
# takes a value, and whether its positionals are files.
table=""
for command in "" $commands; do
  if [ -z "$command" ]; then help=$("$program" --help); else help=$("$program" "$command" --help); fi
  options="" values="" files=0
  while IFS=$'\t' read -r names kind choices; do
    if [ "${names#@}" != "$names" ]; then
      [ "$kind" = file ] && files=1
      continue
    fi
    options="$options $names"
    pattern=$(echo "$names" | tr ' ' '|')
    case $kind in
      choice) values+="        $pattern) COMPREPLY=(\$(compgen -W \"$choices\" -- \"\$cur\")); return ;;"$'\n' ;;
      file) values+="        $pattern) compopt -o filenames 2>/dev/null; COMPREPLY=(\$(compgen -f -- \"\$cur\")); return ;;"$'\n' ;;
      other) values+="        $pattern) return ;;"$'\n' ;;
    esac
  done < <(printf '%s\n' "$help" | entries_of)
  table+="    \"$command\")
      options=\"${options# }\" files=$files
      case \$prev in
$values      esac ;;
"
done

{
  cat <<HEAD
# bash completion for fuzzynav-cli, made from its --help by make-bash-completion.sh

_fuzzynav_cli() {
  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]}
  # bash splits a word at '=': in --option=value the option is the word before it, and in
  # --option KEY=value (--import 0=FILE) the word before the key.
  if [ "\$cur" = "=" ]; then cur=""
  elif [ "\$prev" = "=" ] && [ "\$COMP_CWORD" -ge 2 ]; then
    prev=\${COMP_WORDS[COMP_CWORD-2]}
    [[ \$prev != -* ]] && [ "\$COMP_CWORD" -ge 3 ] && prev=\${COMP_WORDS[COMP_CWORD-3]}
  fi
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -*) ;;
      *) command=\${COMP_WORDS[i]}; break ;;
    esac
  done
  COMPREPLY=()
  local options files
  case \$command in
HEAD
  printf '%s' "$table"
  cat <<TAIL
    *) return ;;
  esac
  if [[ \$cur == -* ]]; then
    COMPREPLY=(\$(compgen -W "\$options" -- "\$cur"))
  elif [ -z "\$command" ]; then
    COMPREPLY=(\$(compgen -W "$(echo $commands)" -- "\$cur"))
  elif [ "\$files" = 1 ]; then
    compopt -o filenames 2>/dev/null
    COMPREPLY=(\$(compgen -f -- "\$cur"))
  fi
}
complete -F _fuzzynav_cli fuzzynav-cli
TAIL
} > "$output.tmp"
bash -n "$output.tmp"
mv "$output.tmp" "$output"
