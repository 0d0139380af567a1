// The zombie run "extra_zombie": Halloween night, 10000 units along the street. Young Junior walks
// right with his three friends, one in each lane, while the street scrolls past; zombies come from
// the right in the three lanes and lurch at them, faster as the run goes on. The turned arrows move
// him between the lanes and his weapon fires by itself at the zombies level with him. Pickups raise
// the weapon through seven levels and an energy drink at 2500 makes him faster and his shots
// stronger. A zombie that gets past him bites whoever stands in its lane and the run starts again
// at line 1616; the end of the run switches a television off on the grown-up Junior in his flat.
// The record is the lowest distance left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "extras/zombie/zombie.h"

namespace zombie {

struct Zombie {
    std::shared_ptr<engine::SpriteObject> sprite;
    engine::GroupPtr group;
    int type = 1;
    double life = 0;
    double headY = 0;
    bool dead = false;
    double deadx = 0;
};
using ZombiePtr = std::shared_ptr<Zombie>;

struct Bullet {
    std::shared_ptr<engine::SpriteObject> sprite;
    engine::GroupPtr group;
    double power = 0;
    bool done = false;
};
using BulletPtr = std::shared_ptr<Bullet>;

// A pickup, its shine, a stain or a splash: everything that scrolls with the street.
struct Scrolling {
    engine::DisplayObjectPtr obj;
    engine::DisplayObjectPtr shine;  // a pickup's
    bool isWeapon = false, isEnergy = false, taken = false;
};
using ScrollingPtr = std::shared_ptr<Scrolling>;

class ZombieRun : public Room<play::MiniGame> {
public:
    // What tests read.
    int distanceLeft() const { return distance_; }
    int record() const { return record_; }
    bool isRunning() const { return running_; }
    bool isDead() const { return dead_; }
    bool isFinished() const { return finished_; }
    int level() const { return level_; }
    double power() const { return power_; }
    int freq() const { return freq_; }
    bool hasEnergy() const { return energy_; }
    int spawnCounter() const { return spawnCounter_; }
    int shotsFired() const { return shotsFired_; }  // every bullet of this run
    const std::vector<ZombiePtr>& zombies() const { return zombies_; }
    const std::vector<BulletPtr>& bullets() const { return bullets_; }
    const std::vector<ScrollingPtr>& scrolling() const { return scrolling_; }
    const personaggi::CharacterPtr& hero() const { return jr_; }
    const personaggi::CharacterPtr& bitten() const { return bitten_; }
    const std::shared_ptr<engine::SpriteObject>& weapon() const { return weapon_; }
    const std::shared_ptr<engine::SpriteObject>& aura() const { return aura_; }
    const engine::GroupPtr& laneGroup(int n) const { return lanes_[static_cast<size_t>(n - 1)]; }
    // The feet of a character or a zombie: its y + half its height.
    static double feet(const engine::DisplayObject& o);

    // The zombie factory of createZombie.
    std::shared_ptr<engine::SpriteObject> makeZombie(double x, double y, const engine::GroupPtr& group, int type);

protected:
    void buildSet() override;
    void enter() override;
    void script() override;
    play::TapRules tapRules() const override;
    void everyFrame() override;
    void endGame() override;

private:
    engine::GroupPtr buildStreetA();
    engine::GroupPtr buildStreetB();
    void makeHero();
    void makeFriends();
    void makeTexts();
    void startRun();
    void spawnPickup(bool energy);
    void takePickup(Scrolling& s);
    void raiseWeapon();
    void fireAtZombies();
    void moveZombie(Zombie& z, bool lurch);
    void hit(Bullet& b, Zombie& z);
    void kill(Zombie& z);
    void stains(const engine::DisplayObject& victim, const engine::GroupPtr& group, int n);
    bool getsThrough(const Zombie& z);
    void bite(const personaggi::CharacterPtr& who, int line);
    void finish();
    void restartRun();
    void endEpisode();
    void drawingOrder();
    void playStream(int which);
    void onRun(const engine::DisplayObjectPtr& o);
    engine::GroupPtr laneOf(const engine::DisplayObjectPtr& o) const;

    engine::GroupPtr streetA_, streetB_, front_;
    std::vector<engine::GroupPtr> lanes_;
    personaggi::CharacterPtr jr_, tommy_, timmy_, tony_, bitten_;
    std::shared_ptr<engine::SpriteObject> weapon_, aura_;
    std::shared_ptr<engine::ImageObject> grip_;
    std::shared_ptr<engine::TextObject> distanceText_, recordText_, gameOver_;
    std::vector<ZombiePtr> zombies_;
    std::vector<BulletPtr> bullets_;
    std::vector<ScrollingPtr> scrolling_;
    engine::SoundHandle streams_[3];
    double lastShotMs_ = -1e9;
    double wrap_ = 0;
    int distance_ = kDistance;
    int record_ = kDistance;
    int spawnCounter_ = 0;
    int shotsFired_ = 0;
    int level_ = 1;
    double power_ = 2;
    int freq_ = 10;
    bool running_ = false, dead_ = false, finished_ = false, energy_ = false;
    bool restarted_ = false, leftForMenu_ = false;
};

}  // namespace zombie
