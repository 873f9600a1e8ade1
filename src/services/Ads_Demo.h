#pragma once

#include "platform/scene/Component.h"

namespace qv {

// A small demonstration of the ad toolbox: a gameplay banner and one button per network.
class Ads_Demo : public Component {
public:
    Ads_Demo();
    void start() override;
    void ShowAdmobAdd();
    void ShowVidoraAdd();
    void ShowHeyzapAdd();
};

}  // namespace qv
