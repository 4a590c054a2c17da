/*
 * Gives the same stored value on every call, while the sample time still advances.
 */
#include "synthesis/BTConstantValue.h"

double BTConstantValue::nextSample()
{
    incrementSampleTime();
    return _value;
}
