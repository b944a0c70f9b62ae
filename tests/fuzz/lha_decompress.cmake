# SPDX-License-Identifier: GPL-3.0-or-later
wavetrap_fuzz_target(lha_decompress ${CMAKE_CURRENT_SOURCE_DIR}/lha_decompress.cpp wt_settings)
