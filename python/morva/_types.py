"""The typed results: devices, a search's result, a watch's events."""
import datetime
import ipaddress
from dataclasses import dataclass, field
from typing import Any, Dict, Mapping, Optional, Tuple


@dataclass(frozen=True)
class Device:
    """One device as morva-find lists it.

    ``baseline`` is its status against a baseline ("same", "new", "moved", "changed",
    "missing"), ``previous`` what a moved or changed one had before, ``warnings`` the
    search's warnings that name it.
    """

    serial_number: str
    ipv4_address: Optional[ipaddress.IPv4Address]
    model: str = ""
    manufacturer: str = ""
    product: str = ""
    firmware_version: str = ""
    host_name: str = ""
    dns_name: str = ""
    source_port: Optional[int] = None
    interface: str = ""
    network: Optional[ipaddress.IPv4Network] = None
    reachable_network: Optional[bool] = None
    address_conflict: Optional[bool] = None
    site: Optional[str] = None
    label: str = ""
    baseline: Optional[str] = None
    web: Optional[str] = None
    previous: Mapping[str, str] = field(default_factory=dict)
    warnings: Tuple[str, ...] = ()


@dataclass(frozen=True)
class SearchResult:
    """A search: its devices (sorted by serial number), with a baseline the missing ones,
    and its warnings and errors as morva-find wrote them."""

    devices: Tuple[Device, ...]
    missing: Tuple[Device, ...] = ()
    not_listed: int = 0
    warnings: Tuple[str, ...] = ()
    errors: Tuple[str, ...] = ()

    def __iter__(self):  # type: ignore[no-untyped-def]
        return iter(self.devices)

    def __len__(self) -> int:
        return len(self.devices)


@dataclass(frozen=True)
class Event:
    """A watch's event: ``kind`` is "appeared", "gone", "moved", "changed", "warning",
    "cleared" or "error"; ``device`` for a device's event (and a warning about one),
    ``text`` for a message."""

    kind: str
    time: datetime.datetime
    device: Optional[Device] = None
    text: str = ""
    previous: Mapping[str, str] = field(default_factory=dict)


def _address(text: Any) -> Optional[ipaddress.IPv4Address]:
    try:
        return ipaddress.IPv4Address(text)
    except (ipaddress.AddressValueError, ValueError, TypeError):
        return None


def _network(text: Any) -> Optional[ipaddress.IPv4Network]:
    try:
        return ipaddress.IPv4Network(text, strict=False)
    except (ValueError, TypeError):
        return None


def device_of(member: Dict[str, Any], warnings: Tuple[str, ...] = ()) -> Device:
    """A Device from a JSON object of morva-find's (schema version 1)."""
    return Device(
        serial_number=member.get("serial_number", ""),
        ipv4_address=_address(member.get("ipv4_address")),
        model=member.get("model", ""),
        manufacturer=member.get("manufacturer", ""),
        product=member.get("product", ""),
        firmware_version=member.get("firmware_version", ""),
        host_name=member.get("host_name", ""),
        dns_name=member.get("dns_name", ""),
        source_port=member.get("source_port"),
        interface=member.get("interface", ""),
        network=_network(member.get("network")),
        reachable_network=member.get("reachable_network"),
        address_conflict=member.get("address_conflict"),
        site=member.get("site"),
        label=member.get("label", ""),
        baseline=member.get("baseline"),
        web=member.get("web"),
        previous=dict(member.get("previous", {})),
        warnings=warnings,
    )
