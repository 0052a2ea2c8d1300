# Sourced by the benchmark scripts: the desktop game they measure when none is named, the
# Release build if there is one, else the dev build.
default_leapling() {
    if [[ -x build/rel/leapling ]]; then echo build/rel/leapling; else echo build/dev/leapling; fi
}
