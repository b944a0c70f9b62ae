// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two error classes of the data set: EzDatasetError for the engine's own refusals and
// EDatabaseError for the framework refusals ("zDataset1: Field 'X' not found").
#include <stdexcept>
#include <string>

namespace wt {

class EzDatasetError : public std::runtime_error {
public:
    explicit EzDatasetError(const std::string& message) : std::runtime_error(message) {}
};

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace wt
