#pragma once
// Registers the navigation components with the type table, so content can name them.
namespace engine {

void registerNavTypes();

}  // namespace engine
