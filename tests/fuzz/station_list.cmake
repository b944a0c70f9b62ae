# SPDX-License-Identifier: GPL-3.0-or-later
wavetrap_fuzz_target(station_list ${CMAKE_CURRENT_SOURCE_DIR}/station_list.cpp wt_directory)
if(WAVETRAP_FUZZ)
  target_compile_options(wt_directory PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(wt_directory INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
endif()
