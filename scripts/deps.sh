# Sourced by the scripts: makes sure Debian packages are installed.
# As root it installs what is missing with apt-get; otherwise it names the
# packages to install and stops.

velgora_packages=(
  cmake g++ make pkg-config clang-format
  libgtest-dev libbenchmark-dev
  qt6-base-dev
  cups cups-client printer-driver-cups-pdf poppler-utils
)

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

velgora_jobs() {
  nproc 2>/dev/null || echo 2
}
