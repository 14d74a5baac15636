#pragma once

namespace engine {

class Application;
class Node;

// Every widget of the engine on one scrollable screen: texts in twelve languages, a grid, a row
// that shrinks its children to fit, an input field, a fading panel, a tweened object, an overlay
// and a recycling list of 1,000 rows. It proves the engine and is a reviewer's playground.
void BuildGallery(Application& app, Node& sceneRoot);

}  // namespace engine
