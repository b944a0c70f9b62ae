# SPDX-License-Identifier: GPL-3.0-or-later
wavetrap_fuzz_target(id3_tag ${CMAKE_CURRENT_SOURCE_DIR}/id3_tag.cpp wt_engine)
