#!/usr/bin/env bash
# Runs a Windows program under Wine with the user's regional settings set to German formats,
# as Control Panel writes them (decimal comma, point between thousands, day-first short
# date), and puts the previous settings back afterwards.
#
# german_regional_settings.sh PROGRAM [ARGS...]
set -uo pipefail
key='HKCU\Control Panel\International'
names=(sDecimal sThousand sShortDate)
german=(, . dd.MM.yyyy)
declare -A before=()
for name in "${names[@]}"; do
  before[$name]=$(wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$name *REG_SZ *//p")
done
for i in "${!names[@]}"; do
  wine reg add "$key" /v "${names[$i]}" /t REG_SZ /d "${german[$i]}" /f >/dev/null
done
wine "$@"
code=$?
for name in "${names[@]}"; do
  wine reg add "$key" /v "$name" /t REG_SZ /d "${before[$name]}" /f >/dev/null
done
exit "$code"
