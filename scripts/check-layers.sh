#!/usr/bin/env bash
# The layer ladder: Qt stays at the edge, and a layer includes only itself and the layers
# below it. The build's link lines already refuse upward calls; this catches an upward
# #include that happens to compile (headers only, inline code).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

hits=$(grep -rn -E '#include *<Q[A-Za-z]+|#include *<Qt' src 2>/dev/null \
       | grep -v -E '^src/(gui|qtbridge|controls/[^/]+/qt|target/unit)/' || true)
if [ -n "$hits" ]; then
  echo "Qt headers outside the GUI edge:" >&2
  echo "$hits" >&2
  status=1
fi

# What each folder may include, besides itself (a control's qt/ also includes its own core).
# A folder missing from the table is reported, so a new layer takes its place here first.
grep -rn -E '^[[:space:]]*#include *["<][a-z]+/' src --include='*.h' --include='*.cpp' \
| awk '
BEGIN {
  allowed["common"] = ""
  allowed["framework"] = "common"
  allowed["controls/*"] = "common framework"
  allowed["controls/*/qt"] = "common framework qtbridge"
  allowed["palette"] = "common framework"
  allowed["chardata"] = "common framework palette"
  allowed["charedit"] = "common framework palette chardata"
  allowed["screen"] = "common framework palette chardata charedit"
  allowed["obj"] = "common framework palette chardata charedit screen"
  allowed["preview"] = "common framework palette chardata charedit screen obj target/lib"
  allowed["app"] = "common framework palette chardata charedit screen obj preview"
  allowed["console"] = "common"
  allowed["target/lib"] = "common"
  allowed["target/unit"] = "common framework console qtbridge target/lib"
  allowed["qtbridge"] = "common framework"
  allowed["cli"] = "common framework palette chardata charedit screen obj preview app console controls target/lib"
  allowed["core"] = "common framework palette chardata charedit screen obj preview app"
  allowed["gui"] = "common framework palette chardata charedit screen obj preview app controls qtbridge"
  n = split("common framework palette chardata charedit screen obj preview app gui cli core console target qtbridge controls", l, " ")
  for (i = 1; i <= n; i++) layer[l[i]] = 1
  status = 0
}
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  num = rest; sub(/:.*/, "", num)
  inc = rest; sub(/^[0-9]+:[ \t]*#include *["<]/, "", inc); sub(/[">].*/, "", inc)
  split(inc, ip, "/")
  if (!(ip[1] in layer)) next
  target = ip[1]
  if (target == "target") target = "target/" ip[2]
  rel = substr(file, 5)
  split(rel, fp, "/")
  if (fp[1] == "controls") { own = (fp[3] == "qt") ? "controls/*/qt" : "controls/*"
                             if (index(inc, "controls/" fp[2] "/") == 1) next }
  else if (fp[1] == "target") own = "target/" fp[2]
  else own = fp[1]
  if (own == target) next
  if (!(own in allowed)) {
    printf "%s: folder \"%s\" is not in the layer table of scripts/check-layers.sh\n", file, own > "/dev/stderr"
    status = 1; next
  }
  ok = 0; m = split(allowed[own], a, " ")
  for (i = 1; i <= m; i++) if (a[i] == target) ok = 1
  if (!ok) {
    printf "%s:%s: %s may not include %s (a layer that is not below it)\n", file, num, own, inc > "/dev/stderr"
    status = 1
  }
}
END { exit status }' || status=1

exit $status
