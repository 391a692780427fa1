#pragma once
#include <string>

namespace kel::sets {

// What a set asks of the project's layers master; with no master, layers are not in use.
bool layersInUse();
std::string currentLayers();
bool isActiveLayer(const std::string& id);

} // namespace kel::sets
