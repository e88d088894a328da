#!/bin/sh
# Stands in for the desktop's default application in the tests: notes what it was asked to open.
printf '%s\n' "$1" >> "$HOME/opened.txt"
