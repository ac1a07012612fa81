/*
 * Closes an open descriptor; the -1 afterwards makes further resets do nothing.
 */
#include "platform/Descriptor.h"

#include <unistd.h>

void Descriptor::reset()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
