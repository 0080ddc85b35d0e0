#pragma once
// The stored form of fonts and of the settings every control has (place, size,
// cursor, hint, help context). Control classes start their own registration with
// .Inherit<TControl>(). Registration is idempotent.
void RegisterControlClasses();
