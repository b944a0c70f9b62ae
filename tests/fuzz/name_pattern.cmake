# SPDX-License-Identifier: GPL-3.0-or-later
# Built from the pattern's own sources so that libFuzzer's coverage reaches them.
wavetrap_fuzz_target(name_pattern ${CMAKE_CURRENT_SOURCE_DIR}/name_pattern.cpp)
target_sources(name_pattern PRIVATE ${CMAKE_SOURCE_DIR}/core/engine/SongNamePattern.cpp
                                    ${CMAKE_SOURCE_DIR}/core/platform/FileNames.cpp
                                    ${CMAKE_SOURCE_DIR}/core/platform/TextEncoding.cpp)
target_include_directories(name_pattern PRIVATE ${CMAKE_SOURCE_DIR}/core)
