/*
 * Checks that XRResolutionScaler writes its scale to the XR runtime on its first frame, unclamped
 * and only once, and logs the scale with the resulting texture size. The first test runs a table
 * of device profiles and authored values through one engine; the second changes the scale
 * afterwards and expects it to stay.
 */
#include "app/PropsFixture.h"

#include "XRResolutionScaler.h"

#include "platform/xr/XRRuntime.h"

#include <string>
#include <vector>

namespace loto::test {
namespace {

using platform::DeviceProfile;

using XRResolutionScalerTest = PropsFixture;

TEST_F(XRResolutionScalerTest, TheFirstFrameSetsTheScaleUnclampedAndReportsTheResultingSize)
{
    // The size is the profile's own times the scale, rounded to the nearest whole number: 2064 ×
    // 1.4 = 2889.6 gives 2890, and 2208 × 1.4 = 3091.2 gives 3091. At 3e6 the product exceeds
    // 2147483647, the largest int, and is held there.
    struct Case {
        const char* name;
        DeviceProfile profile;
        // JSON for the authored fields; "{}" leaves the scaler at its default of 1.4.
        const char* fields;
        float scale;
        Texts lines;
    };
    // The headset's eye texture is 2064 × 2208 at scale 1, the other XR device's 1832 × 1920.
    const Case cases[] = {
        {"default scale on the headset", DeviceProfile::Quest, "{}", 1.4f,
         {"XR Eye Texture Resolution Scale set to: 1.4", "Current eye texture width: 2890",
          "Current eye texture height: 3091"}},
        {"native scale on another device", DeviceProfile::OtherXR, R"({"resolutionScale": 1})", 1.0f,
         {"XR Eye Texture Resolution Scale set to: 1", "Current eye texture width: 1832",
          "Current eye texture height: 1920"}},
        {"above the authored range", DeviceProfile::Quest, R"({"resolutionScale": 3})", 3.0f,
         {"XR Eye Texture Resolution Scale set to: 3", "Current eye texture width: 6192",
          "Current eye texture height: 6624"}},
        {"below the authored range", DeviceProfile::Quest, R"({"resolutionScale": 0.25})", 0.25f,
         {"XR Eye Texture Resolution Scale set to: 0.25", "Current eye texture width: 516",
          "Current eye texture height: 552"}},
        {"so large that the size would not fit an integer", DeviceProfile::Quest, R"({"resolutionScale": 3e6})", 3e6f,
         {"XR Eye Texture Resolution Scale set to: 3e+06", "Current eye texture width: 2147483647",
          "Current eye texture height: 2147483647"}},
        {"simulator without an eye texture", DeviceProfile::Simulator, "{}", 1.4f,
         {"XR Eye Texture Resolution Scale set to: 1.4", "Current eye texture width: 0",
          "Current eye texture height: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine, so the scale set by the case before must be back at 1 after
        // this call, as the check below confirms.
        engine.XR().ApplyProfile(c.profile);
        auto& scaler = engine.CreateEntity("Rig Settings").AddComponent<XRResolutionScaler>();
        SetAuthoredFields(scaler, c.fields);
        EXPECT_EQ(engine.XR().EyeTextureResolutionScale(), 1.0f) << "nothing is set before the first frame";
        log->Clear();

        Step();

        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(engine.XR().EyeTextureResolutionScale(), c.scale);
        // The scaler has to be gone before the next case, whose log must hold the lines of one
        // scaler only.
        platform::Destroy(scaler.Entity());
        Step();
    }
}

TEST_F(XRResolutionScalerTest, TheScaleIsSetOnceAndAScaleChangedLaterStays)
{
    engine.XR().ApplyProfile(DeviceProfile::Quest);
    auto& scaler = engine.CreateEntity("Rig Settings").AddComponent<XRResolutionScaler>();
    Step();
    engine.XR().SetEyeTextureResolutionScale(0.8f);
    log->Clear();

    // If the scale were written on every enabling or every frame, one of these steps would put
    // back 1.4 and log it again.
    scaler.SetEnabled(false);
    scaler.SetEnabled(true);
    Step(3);

    EXPECT_EQ(engine.XR().EyeTextureResolutionScale(), 0.8f);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace loto::test
