/*
 * Plays the part of an ad network with the game's own cards: load and show calls answer through
 * queued events, and a banner strip and a full-screen card are drawn in an overlay. Requests
 * change state at once, but their callbacks run from the queue that pump drains, so callers hear
 * the result after their call has returned. While a card is up, pump also takes the keys, runs the
 * countdown and closes the card when allowed. The load, show and close paths meet in refreshCard,
 * which derives what is visible from the shared state. The overlay is built on the first
 * initialise that has an engine, and the code that touches its widgets checks for it first.
 */
#include "platform/HouseAds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace leap {

namespace {

constexpr int kOverlayOrder = 1000;  // over every screen of the game
// Shared by the track and by setProgress, so a finished countdown fills the track exactly.
constexpr float kProgressWidth = 560.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGold{1.0f, 0.85f, 0.25f, 1.0f};

GameObject& box(Scene& scene, std::string name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                Vec2 size) {
    GameObject& o = scene.createObject(std::move(name), &parent);
    auto& r = o.addComponent<UIRect>();
    r.anchor = anchor;
    r.pivot = pivot;
    r.position = position;
    r.size = size;
    return o;
}

GameObject& centred(Scene& scene, std::string name, GameObject& parent, Vec2 position, Vec2 size) {
    return box(scene, std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Text& text(GameObject& o, float size, Color color, Text::Align align = Text::Align::Center) {
    auto& t = o.addComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.align = align;
    return t;
}

// Accepts "0123abcd" but not "0123ABCD" or a key of another length. The cast matters because
// isdigit is undefined for negative char values.
bool looksLikeAppKey(std::string_view key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

void HouseAdNetwork::pump(bool settle) {
    (void)settle;  // nothing here runs elsewhere: every event is already due
    if (!m_engine) return;
    // Events raised while delivering wait for the next frame, as a client's would.
    std::deque<std::function<void()>> due;
    // Swapping also leaves m_queue free to grow while the handlers in due run; iterating it
    // directly could break when a handler queues another event.
    due.swap(m_queue);
    for (auto& event : due) event();
    if (m_showing == Showing::None) return;

    Input& input = m_engine->input();
    // The keys are read before swallowKeys, which then keeps them from the game while a card
    // covers it. With no card up, pump has already returned and input is untouched.
    const bool escape = input.getKeyDown(Key::Escape);
    const bool confirm =
        input.getKeyDown(Key::Enter) || input.getKeyDown(Key::Space) || input.getKeyDown(Key::Up);
    input.swallowKeys();
    // Unscaled time keeps the countdown running when the game's time scale is zero. The tick comes
    // before the close check, so a key pressed on the frame the countdown ends already counts.
    if (!m_paused) tick(m_engine->time().unscaledDeltaTime);
    const bool closable = m_showing == Showing::Interstitial ? m_left <= 0.0f : true;
    // Escape may skip a rewarded card early, giving up the reward, but the confirm keys close it
    // only once the reward is earned, so a stray press can't lose it. An interstitial needs its
    // countdown finished for either.
    if (m_showing != Showing::None && closable &&
        (escape || (confirm && (m_showing == Showing::Interstitial || m_rewardEarned))))
        pressClose();
    refreshCard();
}

void HouseAdNetwork::tick(float dt) {
    // A finished countdown stops here on later frames, which keeps the reward from being queued
    // twice. With 0.01 s left and a step of 0.016 s, the clamp gives exactly 0 and the lines below
    // run that once.
    if (m_left <= 0.0f) return;
    m_left = std::max(0.0f, m_left - dt);
    if (m_left > 0.0f || m_showing != Showing::Rewarded) return;
    m_rewardEarned = true;
    queue([this] {
        if (m_events.rewardedEnded) m_events.rewardedEnded();
        if (m_events.rewardedRewarded) m_events.rewardedRewarded(kRewardedPlacement);
    });
}

// A repeated call replaces the key and units but builds no second overlay and announces nothing
// again.
void HouseAdNetwork::initialise(std::string_view appKey, const std::vector<std::string>& adUnits) {
    m_appKey = appKey;
    m_units = adUnits;
    if (m_initialised) return;
    // Must be set before the availability test below, which reads it.
    m_initialised = true;
    buildOverlay();
    if (isRewardedVideoAvailable())
        queue([this] {
            if (m_events.rewardedAvailabilityChanged) m_events.rewardedAvailabilityChanged(true);
        });
}

void HouseAdNetwork::validateIntegration() {
    if (!m_engine) return;
    Log& log = m_engine->log();
    // The key itself is never written out.
    if (m_appKey.empty())
        log.info("house ads: no application key is set; house ads need none");
    else if (!looksLikeAppKey(m_appKey))
        log.warning("house ads: the application key is not 8 lower-case hexadecimal digits");
    std::string units;
    for (const auto& u : m_units) units += (units.empty() ? "" : ", ") + u;
    log.info("house ads: units " + units + (m_fill == AdFill::Fill ? "; filling" : "; no fill"));
}

void HouseAdNetwork::loadInterstitial() {
    // Calls made while a load is pending or an ad is ready are dropped without an event, so each
    // accepted load gives one outcome.
    if (m_interstitialReady || m_interstitialLoading) return;
    m_interstitialLoading = true;
    queue([this] {
        m_interstitialLoading = false;
        // The fill setting and the cards are judged at delivery, not when the load was asked for.
        if (m_fill == AdFill::Fill && !m_look.cards.empty()) {
            m_interstitialReady = true;
            if (m_events.interstitialReady) m_events.interstitialReady();
        } else if (m_events.interstitialLoadFailed) {
            m_events.interstitialLoadFailed("no fill");
        }
    });
}

void HouseAdNetwork::showInterstitial() {
    if (!m_interstitialReady || m_showing != Showing::None) {
        queue([this] {
            if (m_events.interstitialShowFailed) m_events.interstitialShowFailed("no interstitial is ready");
        });
        return;
    }
    // Showing uses up the loaded ad, so another load is needed before the next show. A show
    // refused because a card is already up leaves the ready ad in place.
    m_interstitialReady = false;
    openCard(Showing::Interstitial);
    queue([this] {
        if (m_events.interstitialOpened) m_events.interstitialOpened();
        if (m_events.interstitialShowSucceeded) m_events.interstitialShowSucceeded();
    });
}

bool HouseAdNetwork::isRewardedVideoAvailable() const {
    return m_initialised && m_fill == AdFill::Fill && !m_look.cards.empty() && m_showing == Showing::None;
}

void HouseAdNetwork::showRewardedVideo() {
    if (!isRewardedVideoAvailable()) {
        queue([this] {
            if (m_events.rewardedShowFailed) m_events.rewardedShowFailed("no video is available");
        });
        return;
    }
    openCard(Showing::Rewarded);
    queue([this] {
        if (m_events.rewardedOpened) m_events.rewardedOpened();
        if (m_events.rewardedStarted) m_events.rewardedStarted();
    });
}

void HouseAdNetwork::loadBanner(BannerPosition position) {
    m_bannerPosition = position;
    queue([this] {
        // Each load replaces the earlier result: a later one without fill takes down a banner that
        // was visible.
        m_bannerLoaded = m_fill == AdFill::Fill && !m_look.cards.empty();
        if (m_bannerLoaded) {
            if (m_events.bannerLoaded) m_events.bannerLoaded();
        } else if (m_events.bannerLoadFailed) {
            m_events.bannerLoadFailed("no fill");
        }
        refreshCard();
    });
}

void HouseAdNetwork::displayBanner() {
    // Only the change from hidden to wanted picks a card, so repeated calls keep the same banner.
    // Being wanted is remembered apart from being loaded, so display and load may come in either
    // order.
    if (!m_bannerWanted) {
        if (const HouseAdCard* card = nextCard(); card && m_bannerText) {
            m_bannerText->text = card->title;
            m_bannerIcon->sprite = card->sprite;
        }
    }
    m_bannerWanted = true;
    refreshCard();
}

void HouseAdNetwork::hideBanner() {
    m_bannerWanted = false;
    refreshCard();
}

bool HouseAdNetwork::bannerVisible() const {
    return m_banner && m_banner->activeSelf();
}

// Cards rotate through one counter shared by banners and full-screen cards: with 3 cards, a
// counter of 4 gives index 1. The empty check also guards the modulo against zero.
const HouseAdCard* HouseAdNetwork::nextCard() {
    if (m_look.cards.empty()) return nullptr;
    const HouseAdCard* card = &m_look.cards[m_nextCard % m_look.cards.size()];
    ++m_nextCard;
    return card;
}

void HouseAdNetwork::openCard(Showing kind) {
    m_showing = kind;
    m_rewardEarned = false;
    m_left = kind == Showing::Interstitial ? m_look.closeDelay : m_look.rewardedLength;
    if (const HouseAdCard* card = nextCard(); card && m_title) {
        m_title->text = card->title;
        m_line->text = card->line;
        m_icon->sprite = card->sprite;
    }
    // Paired with the suspend(false) in closeCard; every way of ending a card must go through
    // there or the sound stays off.
    if (m_engine) m_engine->audio().suspend(true);
    refreshCard();
}

void HouseAdNetwork::pressClose() {
    if (m_showing == Showing::None) return;
    // The button is hidden during this time, but the rule is enforced here as well, whoever calls.
    if (m_showing == Showing::Interstitial && m_left > 0.0f) return;
    closeCard();
}

void HouseAdNetwork::closeCard() {
    // Kept for the queued event, since m_showing is already None by the time it runs.
    Showing was = m_showing;
    m_showing = Showing::None;
    m_left = 0.0f;
    if (m_engine) m_engine->audio().suspend(false);
    refreshCard();
    queue([this, was] {
        if (was == Showing::Interstitial) {
            if (m_events.interstitialClosed) m_events.interstitialClosed();
        } else {
            if (m_events.rewardedClosed) m_events.rewardedClosed();
            if (m_events.rewardedAvailabilityChanged)
                m_events.rewardedAvailabilityChanged(isRewardedVideoAvailable());
        }
    });
}

void HouseAdNetwork::refreshCard() {
    // The root stands for all the overlay's widgets, which buildOverlay creates together, so one
    // check covers every pointer used below.
    if (!m_root) return;
    m_banner->setActive(m_bannerWanted && m_bannerLoaded && m_showing == Showing::None);
    m_card->setActive(m_showing != Showing::None);
    if (m_showing == Showing::None) return;
    // Rounded up, so 2.1 s left reads 3 and the text never shows 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(m_left));
    if (m_showing == Showing::Interstitial) {
        m_tag->text = "AD";
        m_countdown->text = m_left > 0.0f ? "CLOSE IN " + std::to_string(seconds) : "";
        m_closeButton->setActive(m_left <= 0.0f);
        m_closeLabel->text = "CLOSE";
        setProgress(m_look.closeDelay);
        return;
    }
    m_tag->text = "REWARDED";
    m_countdown->text = m_rewardEarned ? m_look.rewardText : "REWARD IN " + std::to_string(seconds);
    m_countdown->color = m_rewardEarned ? kGold : kWhite;
    m_closeButton->setActive(true);
    m_closeLabel->text = m_rewardEarned ? "CLOSE" : "SKIP";
    setProgress(m_look.rewardedLength);
}

void HouseAdNetwork::setProgress(float total) {
    // With a total of 5 s and 2 s left, done is 0.6 and the bar 336 wide. A zero total counts as
    // complete, which avoids dividing by zero.
    const float done = total > 0.0f ? 1.0f - m_left / total : 1.0f;
    m_progress->setWidth(kProgressWidth * std::clamp(done, 0.0f, 1.0f));
}

void HouseAdNetwork::buildOverlay() {
    if (!m_engine || m_root) return;
    Scene& scene = m_engine->scene();
    GameObject& root = scene.createObject("HouseAds");
    root.addComponent<UIRect>().stretch = true;
    root.addComponent<Canvas>().sortingOrder = kOverlayOrder;
    m_root = &root;

    // The banner: a strip at the bottom centre, between the on-screen controls.
    const bool top = m_bannerPosition == BannerPosition::Top;
    GameObject& banner = box(scene, "AdBanner", root, {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
                             {0.0f, 0.0f}, {480.0f, 72.0f});
    banner.addComponent<Image>().sprite = m_look.panelSprite;
    m_bannerIcon =
        &centred(scene, "AdBannerIcon", banner, {-195.0f, 0.0f}, {48.0f, 48.0f}).addComponent<Image>();
    m_bannerText =
        &text(centred(scene, "AdBannerText", banner, {15.0f, 0.0f}, {340.0f, 40.0f}), 26.0f, kWhite);
    text(centred(scene, "AdBannerTag", banner, {208.0f, 17.0f}, {44.0f, 24.0f}), 18.0f, kGold).text = "AD";
    banner.setActive(false);
    m_banner = &banner;

    // The card: the whole screen dimmed and blocked, a panel in the middle. A dialog of its
    // own, so the focus goes to its button alone, and to nothing while that is hidden.
    GameObject& card = scene.createObject("AdCard", &root);
    card.addComponent<UIRect>().stretch = true;
    auto& cardCanvas = card.addComponent<Canvas>();
    cardCanvas.sortingOrder = kOverlayOrder;
    cardCanvas.modal = true;
    card.addComponent<Image>().color = {0.04f, 0.05f, 0.10f, 0.92f};
    // Takes every touch that misses the close button; the focus never rests on it.
    card.addComponent<Button>().navigable = false;
    GameObject& panel = centred(scene, "AdCardPanel", card, {0.0f, 10.0f}, {760.0f, 540.0f});
    panel.addComponent<Image>().sprite = m_look.panelSprite;
    m_tag = &text(centred(scene, "AdCardTag", panel, {0.0f, 232.0f}, {300.0f, 32.0f}), 24.0f, kGold);
    m_icon = &centred(scene, "AdCardIcon", panel, {0.0f, 110.0f}, {176.0f, 176.0f}).addComponent<Image>();
    m_title = &text(centred(scene, "AdCardTitle", panel, {0.0f, -20.0f}, {700.0f, 56.0f}), 48.0f, kGold);
    m_line = &text(centred(scene, "AdCardLine", panel, {0.0f, -80.0f}, {700.0f, 40.0f}), 30.0f, kWhite);
    m_countdown =
        &text(centred(scene, "AdCardCountdown", panel, {0.0f, -140.0f}, {700.0f, 44.0f}), 36.0f, kWhite);
    GameObject& track =
        centred(scene, "AdCardProgressTrack", panel, {0.0f, -180.0f}, {kProgressWidth, 12.0f});
    track.addComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
    // Anchor and pivot sit on the track's left edge, so changing the width alone makes the bar
    // grow to the right.
    GameObject& bar =
        box(scene, "AdCardProgress", track, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 12.0f});
    bar.addComponent<Image>().color = kGold;
    m_progress = bar.getComponent<UIRect>();
    GameObject& close = centred(scene, kCloseButton, panel, {0.0f, -232.0f}, {240.0f, 64.0f});
    close.addComponent<Image>().sprite = m_look.panelSprite;
    auto& button = close.addComponent<Button>();
    button.hitPadding = 12.0f;
    button.onClick.push_back([this] { pressClose(); });
    m_closeLabel = &text(centred(scene, "AdCloseLabel", close, {0.0f, 0.0f}, {220.0f, 40.0f}), 32.0f, kWhite);
    // Hidden until openCard; refreshCard switches it from then on.
    card.setActive(false);
    m_card = &card;
    m_closeButton = &close;

    // The members point into this tree and m_root blocks a second build, so the tree has to
    // outlive the scene it was created in.
    m_engine->keepAcrossLoads(root);
}

}  // namespace leap
