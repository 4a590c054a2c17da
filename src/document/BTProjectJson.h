#pragma once

#include <string>

struct BTProject;

// A project as JSON: every block with its kind (its class name) and all the values it stores, container blocks
// with their inner blocks and sounds with their recipes nested in them; the settings; the result sound. Doubles are
// written so that they read back exactly, so two projects are alike exactly when their texts are.
class BTProjectJson {
public:
    static std::string describe(BTProject const& project);
};
