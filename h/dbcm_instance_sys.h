// Declarations of the chip classes of the block configuration model, for
// code that keeps pointers to chips, their instances and RPI records without
// needing the full class definitions (those are in dbcm_instance.h,
// dbcm_rpi.h and dbcm_chip.h).
#pragma once

class DBCM_INSTANCE;
class DBCM_RPI;
class DBCM_CHIP;
class DBCM_DENSE_CHIP;
class DBCM_SPARSE_CHIP;
