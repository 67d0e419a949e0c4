// The magazine and shell-by-shell reload, its automatic start and its cancels.
#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/missions/gp_manager.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/reload_steps.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

namespace {
// The name does two jobs: cancelReload() stops the sequence by it, and the weapon mesh plays its
// clip by it, so both must keep the same spelling.
constexpr std::string_view kReload = "Reload";  // the sequence and the weapon clip
constexpr float kFade = 0.35f;
// Until more than two seconds of the scene have passed, reloadMustEnd() answers true and a reload
// step ends before it changes anything.
constexpr double kLevelSettleTime = 2.0;
constexpr float kSprintInput = 0.75f;  // a sprint this hard ends a reload step before it starts
// The camera clips that Reload() can start, and CameraSwitch besides. cancelReload() sends them to
// their end without knowing which one is running, so a camera clip newly used by Reload() has to
// be listed here too.
constexpr std::string_view kCameraReloadClips[] = {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol",
                                                   "CameraReloadSingle", "CameraSwitch"};

// The loading steps work on this copy, and the weapon does not change until store() writes the
// result back.
ReloadCounts countsOf(const WeaponBehavior& w) {
    return {w.bulletsLeft, w.bulletsPerClip, w.bulletsToReload, w.ammo, w.bulletsReloaded};
}

// The magazine size and the batch size are limits that loading does not change, so they are not
// written back.
void store(WeaponBehavior& w, const ReloadCounts& c) {
    w.bulletsLeft = c.bulletsLeft;
    w.ammo = c.ammo;
    w.bulletsReloaded = c.bulletsReloaded;
}

// With sound switched off the source still gets its clip, pitch and volume, and only the play call
// is left out.
void playLoop(engine::AudioSource* source, const engine::AudioClipRef& clip, float pitch) {
    if (!source) return;
    source->volume = 1;
    source->clip = clip;
    source->pitch = pitch;
    if (PlayerPref::IsSoundOn) source->play();
}
}  // namespace

// Asked at the head of each reload step, chained shell steps included, so a bash or an empty
// reserve also ends a shell sequence between batches. Without a walker the movement checks are
// skipped. Either axis alone can make a sprint hard: inputs of 0.2 and 0.9 do, while 0.75 exactly
// does not.
bool WeaponBehavior::reloadMustEnd() const {
    if (meleeActive || ammo < 1 || world().clock().timeSinceSceneLoad() <= kLevelSettleTime) return true;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!walker) return false;
    const bool sprintingHard =
        walker->sprintActive && (std::abs(walker->inputX) > kSprintInput || std::abs(walker->inputY) > kSprintInput);
    return walker->hideWeapon || (sprintingHard && !walker->cancelSprint && !walker->sprintReload);
}

// One run is a whole magazine reload, or one batch of a shell reload that then starts its own
// successor. bulletsReloaded carries the sequence from run to run: at 0 the batch loads without
// waiting, above 0 the run first waits reloadTime.
engine::Sequence WeaponBehavior::Reload() {
    // 1. Nothing to do, or not now.
    if (reloadMustEnd()) co_return;
    // 2. Out of the sights.
    if (krelplayer* player = FPSPlayerComponent.get()) player->zoomed = false;
    if (PlayerPref::CurrentWeaponName == "Sniper")
        if (GP_manager* manager = Ob_GPmanaer.get()) manager->Zoom_out();
    // 3. A magazine's sound and clips.
    const bool shells = loadsShellByShell();
    if (!shells) {
        playLoop(otherfx.get(), reloadSnd, world().clock().timeScale());
        const std::string_view camera = PistolSprintAnim                        ? "CameraReloadPistol"
                                        : weaponNumber >= 5 && weaponNumber <= 7 ? "CameraReloadAK47"
                                                                                 : "CameraReloadMP5";
        replayClip(CameraAnimationComponent.get(), camera, 1.0f, kFade);
        replayClip(WeaponAnimationComponent.get(), kReload, reloadAnimSpeed * 1.5f, kFade);
    }
    // 4.
    setReloading(true);
    reloadStartTime = now();
    // Only the first step sets this, while reloadStartTime moves with each step.
    // fireInterruptsShellReload() needs the start of the whole sequence.
    if (shells && bulletsReloaded == 0) shellSequenceStartTime_ = reloadStartTime;
    magazineFillPending_ = !shells;
    burstState = false;
    burstShotsFired = 0;
    // 5. The first shell of a sequence goes in at once.
    if (!shells || bulletsReloaded > 0) co_await engine::wait::GameSeconds{reloadTime};
    // 6-7. A magazine fills at the end of its wait.
    ReloadCounts counts = countsOf(*this);
    // Worked out after the wait from the magazine as it is now: a size of 30 with 12 left needs
    // 18.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!shells) {
        setReloading(false);
        magazineFillPending_ = false;
        refillMagazine(counts);
        store(*this, counts);
        co_return;
    }
    // 8-9. One batch of shells.
    const ShellStep step = loadShellBatch(counts);
    // This has to come before the next step is started, because that step reads ammo and
    // bulletsReloaded from the weapon to decide whether to run and whether to wait.
    store(*this, counts);
    if (step.wasFull) {
        setReloading(false);
        // Back to 0, so that the next reload counts as a new sequence and loads its first batch at
        // once.
        bulletsReloaded = 0;
        co_return;
    }
    // 10. Chain the next step; after the last batch it only waits out the closing action.
    const bool chained = startSequence(Reload(), kReload) != 0;
    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    const engine::AudioClipRef& sound = step.moreToLoad ? reloadSnd : reloadLastSnd;
    if (step.moreToLoad) {
        setClipSpeed(mesh, kReload, shellRldAnimSpeed);
        // A next step that ended at once (a bash, a hard sprint) leaves no reload running.
        if (!chained) setReloading(false);
    } else {
        setClipSpeed(mesh, kReload, 1.0f);
        reloadLastStartTime = now();
        // The chained step sets the reloading flag itself, so it is cleared after the start: the
        // weapon no longer counts as reloading during the closing action.
        setReloading(false);
    }
    const float scale = world().clock().timeScale();
    // The pitch varies a little from batch to batch and follows slow motion: at a time scale of
    // 0.5 it lies between 0.475 and 0.5.
    playLoop(otherfx.get(), sound, engine::globalRandom().range(0.95f * scale, scale));
    if (mesh && mesh->hasClip(kReload)) {
        mesh->rewind(kReload);
        mesh->crossFade(kReload, kFade);
    }
    replayClip(CameraAnimationComponent.get(), "CameraReloadSingle", 1.5f, kFade);
    reloadEndTime = now();
}

void WeaponBehavior::startReload() { startSequence(Reload(), kReload); }

// The sequence is stopped before any bullets move, so it cannot wake later and fill the magazine a
// second time.
void WeaponBehavior::cancelReload() {
    if (!reloading()) return;
    setReloading(false);
    stopSequence(kReload);
    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    const bool shells = loadsShellByShell();
    if (shells) {
        // Shells already loaded stay in the weapon, since each batch was stored as it went in.
        // Only the count of the sequence is dropped.
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
        if (engine::ClipState* neutral = clipState(mesh, "Neutral")) {
            neutral->speed = 1.5f;
            mesh->play("Neutral");
        }
    }
    for (std::string_view camera : kCameraReloadClips) setClipToEnd(CameraAnimationComponent.get(), camera);
    // Past half its time a magazine reload counts as done, whoever started it, but only while
    // its bullets have still to move.
    if (!shells && magazineFillPending_ && now() > reloadStartTime + reloadTime * 0.5f) {
        ReloadCounts counts = countsOf(*this);
        bulletsNeeded = refillMagazine(counts);
        store(*this, counts);
        sprintReloadState = true;
    } else {
        if (engine::AudioSource* other = otherfx.get()) {
            other->clip = {};
            other->stop();
        }
        if (!shells)
            if (engine::ClipState* clip = clipState(mesh, kReload)) {
                clip->speed = -1.5f * reloadAnimSpeed;
                mesh->crossFade(kReload, kFade);
            }
    }
    magazineFillPending_ = false;
}

// A cancel returns at once, so the same call cannot start the reload again. Held fire keeps a
// sprint from cancelling, but can itself cut a shell reload short.
void WeaponBehavior::updateAutoReloadAndCancel() {
    if (!doReload || meleeActive) return;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    if (reloading()) {
        const bool sprintedAway = walker && walker->sprintActive && !walker->sprintReload && !fireHeld &&
                                  !walker->cancelSprint && walker->moving;
        const bool hidden = walker && walker->hideWeapon;
        const bool fireCutsShells = loadsShellByShell() && fireHeld && fireInterruptsShellReload();
        if (sprintedAway || hidden || fireCutsShells) {
            cancelReload();
            return;
        }
    }
    const bool mayStart = bulletsLeft < 1 && now() - shootStartTime > fireRate &&
                          (canShoot || (walker && walker->sprintReload)) && ammo > 0 && !reloading() &&
                          !(holder && holder->switching) && !(walker && walker->hideWeapon) &&
                          now() > startTime + readyTimeAmt;
    if (!mayStart) return;
    startReload();
    // Replaces the speed of 1.5 times reloadAnimSpeed that Reload() gave the clip, so an automatic
    // magazine reload plays slower than one asked for by button.
    if (!loadsShellByShell()) setClipSpeed(WeaponAnimationComponent.get(), kReload, reloadAnimSpeed);
    setClipSpeed(WeaponAnimationComponent.get(), "Ready", readyAnimSpeed);
}

// Unlike the automatic start, which waits for an empty magazine, this allows topping up one that
// is partly full.
bool WeaponBehavior::reloadButtonAllows(bool fireHeld) const {
    return !reloading() && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
           now() - shootStartTime > fireRate && !fireHeld;
}

void WeaponBehavior::updateReloadButton() {
    const InputControl* input = InputComponent.get();
    if (!input || !input->reloadPress || !reloadButtonAllows(input->fireHold)) return;
    sprintReloadState = true;
    startReload();
}

// Without an input component fire counts as not held. True means that a reload was requested;
// Reload() may still end at once, for example in a hard sprint.
bool WeaponBehavior::CheckForReload() {
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    if (!reloadButtonAllows(fireHeld)) return false;
    sprintReloadState = true;
    startReload();
    return true;
}

bool WeaponBehavior::fireInterruptsShellReload() const {
    return loadsShellByShell() && reloading() &&
           shellReloadInterruptible(bulletsReloaded, bulletsToReload, now(), shellSequenceStartTime_, reloadTime);
}

}  // namespace game
