#!/usr/bin/env bash
# Writes valid notifications.json files into DIR as seeds for fuzz_notifications: no
# notification, one scheduled on the reminder channel, and a delivered one beside a
# scheduled one at the edges of the identifier and fire time ranges.
# Usage: fuzz/write_notification_seeds.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"

channel='{"id": "ChannelId", "name": "Notification_Channel", "description": "Reminder Notifications",
  "importance": 4, "canBypassDnd": false, "canShowBadge": false, "enableLights": false,
  "enableVibration": false, "vibrationPattern": [], "lockScreenVisibility": 0}'
reminder() {  # id fireTime delivered
  printf '{"id": %s, "channel": "ChannelId", "title": "Back?", "text": "The hunter waits",
  "smallIcon": "icon_0", "largeIcon": "icon_1", "color": [0, 0, 1, 1], "showTimestamp": true,
  "fireTime": %s, "intentData": "{\\"title\\": \\"Notification 1\\", \\"data42\\": \\"200\\"}",
  "delivered": %s}' "$1" "$2" "$3"
}

printf '{"version": 1, "nextId": 1, "channels": [], "notifications": []}\n' >"$dir/empty"
printf '{"version": 1, "nextId": 2, "channels": [%s],\n"notifications": [%s]}\n' \
  "$channel" "$(reminder 1 1800000120000 false)" >"$dir/scheduled"
printf '\xef\xbb\xbf{"version": 1, "nextId": 2147483647, "channels": [%s],\n"notifications": [%s,\n%s]}\n' \
  "$channel" "$(reminder 2147483647 9223372036854 true)" "$(reminder 1 0 false)" >"$dir/edges"
