#include "CMuxPage.h"

#include "Resources.h"

const CRuntimeClass CMuxPage::classCMuxPage = {"CMuxPage", &CreateObjectOf<CMuxPage>, &CObject::classCObject};

CMuxPage::CMuxPage() : CPropertyPage(IDD_SYSTEM_PAGE) {}

CMuxPage::~CMuxPage() = default;

const MessageMap& CMuxPage::GetThisMessageMap() {
    static const MessageMap map(&CPropertyPage::GetThisMessageMap(), {
        MapMessage(WM_CREATE, &CMuxPage::OnCreate),
    });
    return map;
}

// Hook: nothing is exchanged yet.
void CMuxPage::DoDataExchange(CDataExchange*) {}

// Hook: the page's creation-time analysis goes after the default creation.
int CMuxPage::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}
