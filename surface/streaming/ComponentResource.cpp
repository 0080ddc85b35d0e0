/*
 * Fills an existing component from form data held in a program resource.
 */
#include "surface/streaming/ComponentResource.h"

#include "surface/resources/Resources.h"

void ReadComponentResource(TComponent& root, const String& name) {
  TResourceStream stream(HInstance, name, RT_RCDATA);
  TReader reader(stream);
  reader.ReadRootComponent(root);
}
