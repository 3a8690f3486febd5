#include "CAudioPage.h"

#include "Resources.h"

const CRuntimeClass CAudioPage::classCAudioPage = {"CAudioPage", &CreateObjectOf<CAudioPage>, &CObject::classCObject};

CAudioPage::CAudioPage() : CPropertyPage(IDD_AUDIO_PAGE) {}

CAudioPage::~CAudioPage() = default;

const MessageMap& CAudioPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_CREATE, &CAudioPage::OnCreate),
    });
    return map;
}

// Hook: nothing is exchanged yet.
void CAudioPage::DoDataExchange(CDataExchange*) {}

// Hook: the page's creation-time analysis goes after the default creation.
int CAudioPage::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}
