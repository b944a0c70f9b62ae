# SPDX-License-Identifier: GPL-3.0-or-later
wavetrap_fuzz_target(hls_playlist ${CMAKE_CURRENT_SOURCE_DIR}/hls_playlist.cpp wt_engine)
