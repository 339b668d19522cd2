// The standard controls' registrations.
void registerStandardControls()
{
}
