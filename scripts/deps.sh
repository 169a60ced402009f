# Sourced by the scripts: makes sure Debian packages are installed.
# As root it installs what is missing with apt-get; otherwise it names the
# packages to install and stops.

velgora_packages=(
  cmake g++ make pkg-config clang-format
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libcups2-dev libdxflib-dev fonts-dejavu-core
  cups cups-client printer-driver-cups-pdf poppler-utils strace
  locales
  python3-ezdxf inkscape
  # lrelease makes the translation test's .qm; lupdate reads the windows' texts.
  qt6-l10n-tools
)

# The real-window pass (scripts/test-x11): an X server and a window manager of
# its own, real input through XTEST, window properties and screen grabs.
velgora_x11_packages=(
  xvfb openbox xdotool x11-utils imagemagick
)

# The Windows build (scripts/windows-deps, scripts/test-windows): MinGW-w64,
# the host Qt whose tools build the Windows Qt, Debian's sources unpacked
# with dpkg-source, Wine to run it all, NSIS for the setup program, and the
# fonts a Windows user has.
velgora_windows_packages=(
  cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix googletest
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libdxflib-dev
  wine wine64 fonts-wine nsis zip unzip locales
)

# What scripts/test-package needs besides: dpkg-shlibdeps works out the
# package's dependencies, lintian checks it.
velgora_package_tools=(dpkg-dev lintian shared-mime-info)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Makes sure the locale NAME (de_DE.UTF-8, say) can be used; as root it is
# generated with locale-gen when missing, otherwise the way to do so is named.
ensure_locale() {
  local name=$1
  # locale -a lists de_DE.UTF-8 as de_DE.utf8.
  local listed=${name/.UTF-8/.utf8}
  if locale -a 2>/dev/null | grep -qxF "$listed"; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "The locale $name is missing. Generate it with:" >&2
    echo "  echo '$name UTF-8' | sudo tee -a /etc/locale.gen && sudo locale-gen" >&2
    exit 1
  fi
  ensure_packages locales
  if ! grep -qxF "$name UTF-8" /etc/locale.gen; then
    echo "$name UTF-8" >>/etc/locale.gen
  fi
  locale-gen
}

# VELGORA_JOBS caps the parallel jobs, for a machine shared with other builds.
velgora_jobs() {
  if [ -n "${VELGORA_JOBS:-}" ]; then
    echo "$VELGORA_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}
