/*
 * Passes attach, detach and transform changes on to the engine's sprite index, which must hold
 * only attached renderers.
 */
#include "platform/SpriteRenderer.h"

#include "platform/Engine.h"

namespace leap {

void SpriteRenderer::onAttach() {
    gameObject().engine().sprites().add(*this);
}
void SpriteRenderer::onDetach() {
    gameObject().engine().sprites().remove(*this);
}
void SpriteRenderer::onTransformChanged() {
    gameObject().engine().sprites().moved(*this);
}

}  // namespace leap
