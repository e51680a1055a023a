// pelx-fbservice: runs one backup or restore of the database engine for the
// program, which starts it and reads its outcome (FBServiceProcess.h).
#include "platform/fb/FBServiceProcess.h"

int main()
{
    return FBServiceWorkerMain();
}
