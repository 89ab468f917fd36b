#!/usr/bin/env bash
# Adds a player (or sets a new password) in a Mosquitto password file for Molbane's matches.
#   scripts/broker-user.sh PASSWORD_FILE NAME        (asks for the password twice)
# The name is what the player enters as the setting match.user; only letters, digits, _ and -.
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 PASSWORD_FILE NAME" >&2
  exit 2
fi
file=$1 name=$2
if [[ ! "$name" =~ ^[A-Za-z0-9_-]{1,48}$ ]]; then
  echo "broker-user: a name is 1 to 48 letters, digits, _ or -" >&2
  exit 2
fi
if [[ -f "$file" ]]; then mosquitto_passwd "$file" "$name"; else mosquitto_passwd -c "$file" "$name"; fi
