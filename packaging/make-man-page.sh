#!/usr/bin/env bash
# Writes a program's man page from its own --help and --version, so that the page cannot
# fall behind its options. For a program whose help lists subcommands, each one's --help
# becomes a part of a COMMANDS section: a command added to the program appears by itself.
#   make-man-page.sh PROGRAM OUTPUT SUMMARY INCLUDE-FILE
set -euo pipefail
program=$1 output=$2 summary=$3 include=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$include" "$work/page.h2m"

commands=$("$program" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [^ ]/ { print $1 }')
if [ -n "$commands" ]; then
  echo "[COMMANDS]" >> "$work/page.h2m"
  for command in $commands; do
    # help2man makes the command's page; its synopsis and what follows become a subsection.
    help2man --no-info --name=- --help-option="$command --help" "$program" > "$work/command.1"
    {
      echo ".SS \"$command\""
      sed -n '/^\.SH SYNOPSIS$/,$p' "$work/command.1" | sed \
        -e '1d' \
        -e 's/^\.SH DESCRIPTION$/.PP/' \
        -e 's/^\.SH OPTIONS$/.PP\n\\fIOptions:\\fR/' \
        -e 's/^\.SS "\(.*\)"$/.PP\n\\fI\1\\fR/'
    } >> "$work/page.h2m"
  done
fi

help2man --no-info --name="$summary" --include="$work/page.h2m" --output="$work/page.1" "$program"
gzip -9n < "$work/page.1" > "$work/page.1.gz"
mv "$work/page.1" "$output"
mv "$work/page.1.gz" "$output.gz"
