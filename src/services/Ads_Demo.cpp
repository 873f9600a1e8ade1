/*
 * Drives the ad toolbox from one component: a banner appears at the start, and the operations
 * bound by name in the constructor each ask one network for an interstitial. Two of them also
 * change the banner.
 */
#include "services/Ads_Demo.h"

#include "services/Plugins_Initilization.h"

namespace qv {

namespace {
// The gameplay banner of the demonstration: 280 x 80 at the top right.
void show_gameplay_banner() {
    Plugins_Initilization::Show_GamePlay_Banner(280, 80, 3);
}
}  // namespace

Ads_Demo::Ads_Demo() {
    bind("ShowAdmobAdd", &Ads_Demo::ShowAdmobAdd);
    bind("ShowVidoraAdd", &Ads_Demo::ShowVidoraAdd);
    bind("ShowHeyzapAdd", &Ads_Demo::ShowHeyzapAdd);
}

void Ads_Demo::start() {
    show_gameplay_banner();
}

void Ads_Demo::ShowAdmobAdd() {
    Plugins_Initilization::Show_Admob_Interstitial();
    // The banner goes even when no interstitial was ready, because the call above reports nothing
    // back.
    Plugins_Initilization::Remove_GamePlay_Banner();
}

void Ads_Demo::ShowVidoraAdd() {
    Plugins_Initilization::Show_Vidora_Interstital();
    // Brings the banner back if ShowAdmobAdd has removed it.
    show_gameplay_banner();
}

void Ads_Demo::ShowHeyzapAdd() {
    Plugins_Initilization::Show_HeyZap_Interstitial();
}

}  // namespace qv
