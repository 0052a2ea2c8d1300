/*
 * Writes a gem count into the counter's text; UpdateGemsText also plays an animation. The text is
 * looked up on first need, and one already set is kept.
 */
#include "menus/GemsIndicator.h"

#include <cstdio>

void GemsIndicator::Awake() {
    expose("FadeOutComplete", [this] { FadeOutComplete(); });
}

void GemsIndicator::Start() {
    findText();
}

void GemsIndicator::findText() {
    if (!gemsText) gemsText = gameObject().getComponentInChildren<leap::Text>();
}

void GemsIndicator::LoadGemsText(int gemsNo) {
    // Called before the counter's first frame too, as it opens with its panel.
    findText();
    char buffer[16];
    // Pads to at least four digits: 42 becomes 0042, while 12345 keeps all five.
    std::snprintf(buffer, sizeof buffer, "%04d", gemsNo);
    if (gemsText) gemsText->text = buffer;
}

void GemsIndicator::UpdateGemsText(int gemsNo) {
    LoadGemsText(gemsNo);
    if (anim) anim->play("gameUI_text_shrink");
}

void GemsIndicator::FadeOutComplete() {
    gameObject().setActive(false);
}
