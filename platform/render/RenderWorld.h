#pragma once
// What a drawing back end walks each frame: the renderers, lights, cameras and particle
// systems that are active and enabled, in the order they became so. Components add
// themselves when enabled and remove themselves when disabled or destroyed, so the lists
// never hold a dead object and nobody scans the scene.

#include <vector>

namespace nw {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

class RenderWorld {
public:
    // The registry of the process.
    static RenderWorld& Get();

    // Active and enabled components of each kind.
    const std::vector<Renderer*>& GetRenderers() const { return renderers_; }
    const std::vector<Light*>& GetLights() const { return lights_; }
    const std::vector<Camera*>& GetCameras() const { return cameras_; }
    const std::vector<ParticleSystem*>& GetParticleSystems() const { return particleSystems_; }

    // Called by the components themselves; adding twice or removing an absent one is harmless.
    void Add(Renderer& r) { AddTo(renderers_, &r); }
    void Remove(Renderer& r) { RemoveFrom(renderers_, &r); }
    void Add(Light& l) { AddTo(lights_, &l); }
    void Remove(Light& l) { RemoveFrom(lights_, &l); }
    void Add(Camera& c) { AddTo(cameras_, &c); }
    void Remove(Camera& c) { RemoveFrom(cameras_, &c); }
    void Add(ParticleSystem& p) { AddTo(particleSystems_, &p); }
    void Remove(ParticleSystem& p) { RemoveFrom(particleSystems_, &p); }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list) {
            if (x == item) return;
        }
        list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }

    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace nw
