# Sourced by start.sh and test.sh: installs the Debian packages the build
# needs when any is missing (apt-get, non-interactive).

# Packages every build needs: the toolchain, Qt and the fonts the Windows
# face names map to.
PM_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config bison qt6-base-dev qt6-svg-dev
                   qt6-image-formats-plugins fonts-liberation fonts-dejavu-core
                   libhunspell-dev hunspell-en-us ccache lld unixodbc-dev libsqliteodbc
                   libxml2-dev)
# Packages of the test build: unit tests, benchmarks, the libFuzzer build,
# the PDF tools the printer tests check their output with, and the X server,
# window manager and X tools of the tests of how windows stack and of the
# driven scripts (imagemagick: their screen grabs).
PM_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                  poppler-utils libsqlite3-dev python3-dbfread python3-dbf odbc-postgresql
                  postgresql libreoffice-writer-nogui libreoffice-calc-nogui python3
                  libxml2-utils sqlite3 clang-format xvfb openbox xdotool x11-utils imagemagick)

pm_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      echo "$pkg"
    fi
  done
}

pm_install_packages() {
  local missing
  mapfile -t missing < <(pm_missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: packages ${missing[*]} are missing and this user cannot install them" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q || return 1
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

# The compiler cache lives in the user's cache folder and survives clean
# clones: paths are hashed relative to the checkout, so every clone of the
# project shares it. Large enough for the sanitizer and the fuzz build.
pm_ccache_env() {
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-30G}"
  # Precompiled headers are only cacheable with these.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
}

# Parallel jobs of builds and test runs: PM_JOBS, or every core.
pm_jobs() {
  if [ -n "${PM_JOBS:-}" ]; then
    echo "$PM_JOBS"
  else
    nproc 2>/dev/null || echo 4
  fi
}

# Sets variable $1 to the CPU seconds (user + system) of this shell's
# finished child processes. `times` runs in this shell, not in a subshell,
# whose children would be others.
pm_children_cpu() {
  local file
  file=$(mktemp)
  times > "$file"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
      t = 0
      for (i = 1; i <= 2; ++i) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] }
      printf "%.1f", t }' "$file")"
  rm -f "$file"
}
