# Shared by scripts/run, scripts/test and bench/run; source it, don't run it.
#   vt_build DIR TYPE [TARGET...]   configure (when needed, with VT_CMAKE_ARGS)
#                                   and build into DIR: the targets, or all
#   vt_build_sanitized DIR [TARGET...]
#                                   the same with ASan and UBSan (-DVT_SANITIZE=ON)
#   vt_build_fuzz DIR [TARGET...]   the libFuzzer targets, with clang (-DVT_FUZZ=ON)
#   vt_private_env DIR              a private home, config, cache, data and
#                                   runtime folder under DIR, and the quiet,
#                                   sandbox-aware Qt WebEngine set-up
vt_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

vt_build() {
  local dir=$1 type=$2
  shift 2
  local configure=""
  if [ ! -f "$dir/build.ninja" ] ||
     [ "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$dir/CMakeCache.txt" 2>/dev/null)" != "$type" ]; then
    configure=1
  fi
  # A folder configured before without one of the options (-DNAME=VALUE) is
  # configured again with it.
  local arg name
  for arg in "${VT_CMAKE_ARGS[@]}"; do
    [[ $arg == -D*=* ]] || continue
    name=${arg#-D}
    grep -q "^${name%%=*}:[A-Z]*=${name#*=}\$" "$dir/CMakeCache.txt" 2>/dev/null || configure=1
  done
  if [ -n "$configure" ]; then
    cmake -S "$vt_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${VT_CMAKE_ARGS[@]}" >/dev/null
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

# The sanitizer and fuzz builds are folders of their own; the arguments apply
# when the folder is configured.
vt_build_sanitized() {
  local VT_CMAKE_ARGS=(-DVT_SANITIZE=ON)
  vt_build "$1" RelWithDebInfo "${@:2}"
}

vt_build_fuzz() {
  local VT_CMAKE_ARGS=(-DCMAKE_CXX_COMPILER=clang++ -DVT_FUZZ=ON)
  vt_build "$1" RelWithDebInfo "${@:2}"
}

vt_private_env() {
  local dir=$1
  mkdir -p "$dir/home" "$dir/config" "$dir/cache" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
         XDG_DATA_HOME="$dir/data" XDG_STATE_HOME="$dir/state" XDG_RUNTIME_DIR="$dir/runtime"
  vt_webengine_env
}

# Quiet engine logs; Qt WebEngine's sandbox can't run as root, so only root
# turns it off. --disable-gpu is for machines without a GPU (Xvfb).
vt_webengine_env() {
  export QT_LOGGING_RULES="qt.webenginecontext=false;js=false"
  if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
  else
    export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
  fi
}
VT_CMAKE_ARGS=()
