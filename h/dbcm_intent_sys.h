// Declarations of the intent classes of the block configuration model, for
// code that keeps pointers to intents, their attributes and their instances
// without needing the full class definitions (those are in dbcm_attribute.h,
// dbcm_intent.h and dbcm_device.h).
#pragma once

class DBCM_ATTRIBUTE;
class DBCM_INTENT;
class DBCM_INTENT_INSTANCE;
class DBCM_DEVICE;
