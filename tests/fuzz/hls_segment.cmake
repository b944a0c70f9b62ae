# SPDX-License-Identifier: GPL-3.0-or-later
wavetrap_fuzz_target(hls_segment ${CMAKE_CURRENT_SOURCE_DIR}/hls_segment.cpp wt_engine)
