#pragma once
// Tuning record of the Elastic easings.

namespace nw {

// Elasticity of the Elastic easings; the oscillation period is 1 - ElasticityPower, so it must
// stay below 1.
struct EaseInOutElasticParameters {
    float ElasticityPower = 0.5f;

    // Record with the default elasticity 0.5.
    EaseInOutElasticParameters() = default;
    // Record with the given elasticity.
    explicit EaseInOutElasticParameters(float elasticityPower) : ElasticityPower(elasticityPower) {}
};

}  // namespace nw
