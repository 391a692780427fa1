#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config mold ccache
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth
  # reference .xlsx writer the workbook benchmark runs beside ours; the flat-file
  # library's Excel workbook writer; minizip for its .xlsx reader
  libxlsxwriter-dev libminizip-dev
  # kernel libraries
  libsqlite3-dev sqlite3
  # domain library: the JSON rows of the recycle bin
  nlohmann-json3-dev
  libboost-regex-dev libboost-graph-dev
  libdlib-dev libarmadillo-dev
  libflann-dev liblz4-dev
  libcgal-dev libgmp-dev libmpfr-dev
  libpolyclipping-dev
  libgsf-1-dev libglib2.0-dev
  libxml2-dev
  angelscript-dev
  # windows: drawing, the wx back end, screenshots of windows under Xvfb
  libcairo2-dev libpango1.0-dev fonts-dejavu-core
  libwxgtk3.2-dev libgtk-3-dev
  # the screen of the HTML dialogs: wxWebView over WebKitGTK
  libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev
  imagemagick x11-apps
  # shell "open" of produced files
  xdg-utils
  # platform layer: the per-user data protection (AES-GCM of libcrypto)
  libssl-dev
  # flat-file library: the ODBC driver manager, the SQLite ODBC driver of its tests
  unixodbc-dev libsqliteodbc
  # flat-file library: Access databases read through libmdb
  mdbtools-dev
  # console tool
  libgdal-dev gdal-bin
  # plot digitiser: edge images
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  # charts when the external folder has no gnuplot
  gnuplot-nox
  # readers nobody here wrote, used by the tests on the files we write
  python3-xlrd assimp-utils python3-meshio python3-ezdxf python3-numpy python3-shapely python3-openpyxl python3-xlwt libxml2-utils
  # renders the PostScript plot files, and reads the rendered pages, in the plot tests
  ghostscript libpng-dev
  # renders the column layout view through its stylesheet in the tests
  xsltproc
  # references for the learners: scikit-learn, SciPy and Biopython
  python3-sklearn python3-scipy python3-biopython
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
