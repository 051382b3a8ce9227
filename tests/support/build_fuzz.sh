#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang in a tree of their own, once for all fuzz
# tests of a run.
#   build_fuzz.sh SOURCE_DIR TREE
set -euo pipefail
src=$1
tree=$2
timeout 300 cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUTROBIX_FUZZ=ON \
  -DNUTROBIX_TESTS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
timeout 600 cmake --build "$tree" -j "$(nproc)" --target food_files_fuzz info_texts_fuzz \
  table_csv_fuzz text_store_fuzz report_fuzz reference_profile_fuzz
