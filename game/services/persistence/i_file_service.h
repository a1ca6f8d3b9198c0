#pragma once
#include "game/services/core/i_service.h"

// Level files of the authoring tool. The operations are generic over the record type, so they
// live on FileService itself; this interface marks the service's role.
class IFileService : public IService {};
